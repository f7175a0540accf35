/*
 * Lays out, hit-tests and paints a five-column grid of paired low and high holds. The functions
 * keep no state: each takes the area and scale, and paint also takes a State with what to show.
 * circles is the one source of the hold positions, used by both holdAt and paint, so a click lands
 * on the circle that is seen.
 */
#include "views/voice/setup/VowelHoldGrid.h"

#include "uikit/UiFonts.h"
#include "voice/profile/VoiceProfile.h"

#include <algorithm>

namespace glimmerkey::views::vowelgrid
{
namespace
{
int scaled (float scale, float n) { return juce::roundToInt (n * scale); }

// pitch is the distance between column starts and inner is a column's usable width. Each column
// keeps 4 pixels free on either side, and these margins do not scale. In an area 300 wide, pitch
// is 60 and inner 52, so column 1 starts 64 from the left and is centred at 90.
struct GridColumns
{
    float pitch, inner;
    float start (juce::Rectangle<int> a, int i) const { return (float) a.getX() + 4.0f + (float) i * pitch; }
    float centre (juce::Rectangle<int> a, int i) const { return start (a, i) + inner * 0.5f; }
};

GridColumns gridColumns (juce::Rectangle<int> a)
{
    const float pitch = (float) a.getWidth() / 5.0f;
    // Columns narrower than the 8 pixels of margin get a width of 0 instead of a negative one.
    return { pitch, std::max (std::max (pitch, 0.0f) - 8.0f, 0.0f) };
}

juce::Font gridFont (float size) { return uikit::uiFontSemiBold (size).withExtraKerningFactor (0.01f); }
} // namespace

int preferredHeight (float scale) { return scaled (scale, 24) + scaled (scale, 6) + scaled (scale, 13) + scaled (scale, 24); }

const char* exampleWord (int vowel) noexcept
{
    static const char* const words[] = { "as in b-OO-t", "as in b-OA-t", "as in f-A-ther", "as in b-E-d", "as in b-EE-t" };
    // A vowel outside 0 to 4 gets the nearest end's word. The strings are static, so the pointer
    // stays valid.
    return words[std::clamp (vowel, 0, 4)];
}

std::array<juce::Rectangle<int>, holdCount> circles (juce::Rectangle<int> a, float scale)
{
    std::array<juce::Rectangle<int>, holdCount> out {};
    if (a.getWidth() <= 0 || a.getHeight() <= 0)
        return out;
    const auto cols = gridColumns (a);
    // A low area shrinks the circles with the row instead of letting them overflow it.
    const float rowH = (float) std::min (a.getHeight(), scaled (scale, 24));
    const float d = std::min (rowH, (float) scaled (scale, 15));
    const float top = (float) a.getY() + rowH * 0.5f - d * 0.5f;
    for (int i = 0; i < 5; ++i)
        for (int p = 0; p < 2; ++p)
        {
            // The pair's centres lie 0.7 of a diameter either side of the column's centre. With
            // the centre at 30 and d = 15, the low circle spans 12 to 27 and the high one 33 to
            // 48.
            const float x = cols.centre (a, i) + (p == 1 ? d : -d) * 0.7f - d * 0.5f;
            out[(size_t) (2 * i + p)] = juce::Rectangle<float> (x, top, d, d).toNearestInt();
        }
    return out;
}

int holdAt (juce::Rectangle<int> a, float scale, juce::Point<int> at)
{
    const auto cs = circles (a, scale);
    const int grow = scaled (scale, 4);
    // Empty circles are skipped because enlarging them would create a real target. Neighbouring
    // targets can overlap: circles 6 apart, each grown by 4, share 2 pixels, and the lower index,
    // the low hold, wins there.
    for (int h = 0; h < holdCount; ++h)
        if (! cs[(size_t) h].isEmpty() && cs[(size_t) h].expanded (grow).contains (at))
            return h;
    return -1;
}

void paint (juce::Graphics& g, juce::Rectangle<int> a, float scale, const State& st)
{
    if (a.getWidth() <= 0 || a.getHeight() <= 0)
        return;
    const auto accent = st.accent;
    const auto red = juce::Colour (0xffef4444);
    const auto cols = gridColumns (a);
    const int rowH = std::min (a.getHeight(), scaled (scale, 24));
    const auto cs = circles (a, scale);
    for (int h = 0; h < holdCount; ++h)
    {
        const auto c = cs[(size_t) h].toFloat();
        const float d = c.getWidth();
        const bool armed = h == st.armed;
        const auto letter = juce::String (h % 2 == 0 ? "L" : "H");
        g.setFont (gridFont (std::max (0.55f * d, 6.0f)));
        // A taken hold stays a filled disc while it is recorded again; only the outer ring then
        // turns red. Both branches leave the letter's colour set for the drawText that follows.
        if (st.taken[(size_t) h])
        {
            g.setColour (accent);
            g.fillEllipse (c);
            g.setColour (juce::Colour (0xff06240f));
        }
        else
        {
            const bool recording = armed && st.capturing;
            g.setColour (recording ? red : juce::Colour (0xff232a36));
            g.drawEllipse (c.reduced (1.0f), recording ? 2.0f : 1.0f);
            g.setColour (recording ? red : juce::Colour (0xff64748b));
        }
        g.drawText (letter, c, juce::Justification::centred, false);
        if (armed)
        {
            g.setColour (st.capturing ? red : accent.withAlpha ((juce::uint8) 0xcc));
            g.drawEllipse (c.expanded (2.5f), 1.2f);
        }
    }

    const float d = cs[0].toFloat().getWidth();
    // Space is handed out from the top, so a short area loses its lowest parts first. At scale 1 a
    // height of 28 leaves 24 for the circles, 4 for the bracket and nothing for the name or
    // example.
    const int stripH = std::max (std::min (a.getHeight() - rowH, scaled (scale, 6)), 0);
    const float stripTop = (float) (a.getY() + rowH);
    const float below = stripTop + (float) stripH;
    for (int i = 0; i < 5; ++i)
    {
        const float centre = cols.centre (a, i);
        if (stripH > 0)
        {
            // The bracket ties the vowel's low and high hold together.
            const float mid = std::floor (stripTop + (float) stripH * 0.5f);
            g.setColour (juce::Colour (0xff2a3240));
            g.fillRect (centre - d, mid, 2.0f * d, 1.0f);
            g.fillRect (centre - d, mid - 2.0f, 1.0f, 3.0f);
            g.fillRect (centre + d - 1.0f, mid - 2.0f, 1.0f, 3.0f);
        }
        // One taken hold of the pair is enough to light the vowel's name.
        const bool anyTaken = st.taken[(size_t) (2 * i)] || st.taken[(size_t) (2 * i + 1)];
        const float nameH = std::max (std::min ((float) a.getBottom() - below, (float) scaled (scale, 13)), 0.0f);
        const juce::Rectangle<float> name (cols.start (a, i), below, cols.inner, nameH);
        g.setFont (gridFont (11.0f));
        g.setColour (anyTaken ? accent : juce::Colours::white.withAlpha ((juce::uint8) 0xbf));
        g.drawText (voice::VoiceProfile::vowelName (i), name, juce::Justification::centred, true);
        const auto rest = juce::Rectangle<float> (cols.start (a, i), name.getBottom(), cols.inner, (float) a.getBottom() - name.getBottom());
        if (rest.getHeight() > 0.0f)
        {
            g.setFont (gridFont (8.5f));
            g.setColour (juce::Colour (0xff64748b));
            g.drawFittedText (exampleWord (i), rest.toNearestInt(), juce::Justification::centredTop, 2);
        }
    }
}
} // namespace glimmerkey::views::vowelgrid
