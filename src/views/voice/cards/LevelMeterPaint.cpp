/*
 * Lays out and draws the horizontal input meter, and tells which gate handle a point falls on.
 * `bar` cuts the drawable part out of the strip, and `toDb` followed by `xOf` turns a linear level
 * into a place on it; the drawing and the hit test share these steps, so a handle is taken where
 * it is seen. Nothing is kept between calls: level, peak, drag state and pointer arrive in
 * `Inputs`. The painting runs from back to front, so its order decides what covers what.
 */
#include "views/voice/cards/LevelMeterPaint.h"

#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"
#include "views/voice/VoicePanelPainter.h"

#include <cmath>

namespace glimmerkey::views::levelmeter
{
namespace
{
int meterScaled (float scale, float n) { return juce::roundToInt (n * scale); }

const juce::Colour meterGreen (0xff22c55e), meterYellow (0xffeab308), meterRed (0xffef4444);
} // namespace

juce::Rectangle<float> bar (juce::Rectangle<int> m, float scale)
{
    // The width taken off is capped at the strip's own, so a very narrow strip ends up empty
    // instead of negative. At scale 1 a strip 300 wide leaves 248, and 244 after the inset.
    return m.withTrimmedRight (std::min (meterScaled (scale, 52), m.getWidth())).toFloat().reduced (2.0f, 2.5f);
}

// Linear in dB: -60 lies at the left edge, -30 in the middle, 0 at the right. Values beyond either
// end stick to that edge.
float xOf (juce::Rectangle<float> b, float db) noexcept { return b.getX() + juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 60.0f) * b.getWidth(); }

// The test for a positive level keeps zero and negative input away from the logarithm. 0.5 gives
// about -6 dB and 0.001 gives -60; a level above 1 gives a positive result, which `xOf` then
// clamps.
float toDb (float linear) noexcept { return linear > 0.0f ? std::max (20.0f * std::log10 (linear), -60.0f) : -60.0f; }

double dbAt (juce::Rectangle<float> b, float x) noexcept
{
    // The divisor is at least 1, so a bar without width does not divide by zero. A quarter of the
    // way across gives 0.25 * 60 - 60 = -45 dB.
    return juce::jlimit (0.0, 1.0, (double) (x - b.getX()) / std::max ((double) b.getWidth(), 1.0)) * 60.0 - 60.0;
}

GateHandles gateHandles (juce::Rectangle<int> m, float scale, float gateOn, float gateOff)
{
    const auto b = bar (m, scale);
    const auto handle = [&] (float level) {
        // A threshold of 0.1 is -20 dB, two thirds of the way across. A threshold of 0 still gets
        // a handle, at the left end.
        return juce::Rectangle<int> ((int) xOf (b, toDb (level)) - meterScaled (scale, 3), (int) b.getY(), meterScaled (scale, 6), (int) b.getHeight());
    };
    return { handle (gateOn), handle (gateOff) };
}

int handleAt (juce::Rectangle<int> m, float scale, float gateOn, float gateOff, juce::Point<int> p)
{
    // The strip is checked first because a handle at the floor, once grown, reaches past the
    // strip's left edge.
    if (! m.contains (p))
        return 0;
    const auto h = gateHandles (m, scale, gateOn, gateOff);
    const int grow = meterScaled (scale, 3);
    // Gate on is tested first, so it wins wherever the two grown handles overlap.
    if (h.on.expanded (grow, 0).contains (p))
        return 1;
    if (h.off.expanded (grow, 0).contains (p))
        return 2;
    return 0;
}

void paint (juce::Graphics& g, juce::Rectangle<int> m, const Inputs& in)
{
    if (m.getWidth() <= 0 || m.getHeight() <= 0)
        return;
    uikit::drawInsetBox (g, m.toFloat(), juce::Colour());
    const auto b = bar (m, in.scale);
    g.setColour (juce::Colour (0xff05050a));
    g.fillRoundedRectangle (b, 1.5f);

    const auto handles = gateHandles (m, in.scale, in.gateOn, in.gateOff);
    const int grow = meterScaled (in.scale, 3);
    const auto drawHandle = [&] (float level, juce::Rectangle<int> hit, int which, juce::Colour c) {
        // The dragged handle stays lit even when the pointer has left it. The hover test grows the
        // rectangle exactly as `handleAt` does, so a handle lights up where a press would take it.
        const bool hot = in.dragged == which || hit.expanded (grow, 0).contains (in.pointer);
        g.setColour (c.withAlpha (hot ? 0.95f : 0.28f));
        g.fillRect (xOf (b, toDb (level)) - 0.5f, b.getY() - 2.0f, hot ? 2.0f : 1.0f, b.getHeight() + 4.0f);
    };
    // Drawn before the zones, so the level's fill covers these lines inside the bar; their ends
    // still show 2 pixels above and below it.
    drawHandle (in.gateOn, handles.on, 1, meterGreen);
    drawHandle (in.gateOff, handles.off, 2, meterYellow);

    struct Zone
    {
        float from, to;
        juce::Colour colour;
    };
    const Zone zones[] = { { -60.0f, -40.0f, juce::Colour (0xff475569) },
                           { -40.0f, -18.0f, juce::Colour (0xff0e7490) },
                           { -18.0f, -6.0f, meterGreen },
                           { -6.0f, -3.0f, meterYellow },
                           { -3.0f, 0.0f, meterRed } };
    for (const auto& z : zones)
    {
        g.setColour (z.colour.withAlpha (0.16f));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (xOf (b, z.from), b.getY(), xOf (b, z.to), b.getBottom()));
    }
    {
        // The fill is clipped to the bar's rounded corners. The enclosing block ends the saved
        // state, so the ticks, flags and clip light below are not clipped by it.
        juce::Graphics::ScopedSaveState clip (g);
        juce::Path outline;
        outline.addRoundedRectangle (b, 1.5f);
        g.reduceClipRegion (outline);
        const float level = toDb (in.level);
        // A zone is filled up to its own end or the level, whichever comes first. At -10 dB the
        // first two zones are full, the third runs from -18 to -10 and the rest are skipped; at
        // -60 nothing is filled.
        for (const auto& z : zones)
            if (z.from < std::min (z.to, level))
            {
                g.setColour (z.colour);
                g.fillRect (juce::Rectangle<float>::leftTopRightBottom (xOf (b, z.from), b.getY(), xOf (b, std::min (z.to, level)), b.getBottom()));
            }
        g.setColour (juce::Colour (0x14ffffff));
        g.fillRect (b.getX(), b.getY(), b.getWidth(), 1.0f);
    }

    g.setFont (uikit::uiFont (8.0f));
    for (float db : { -40.0f, -24.0f, -18.0f, -12.0f, -6.0f })
    {
        const float x = xOf (b, db);
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        g.fillRect (x, b.getY(), 1.0f, b.getHeight());
        // Exact comparison works here because `db` takes its values from the same literals in the
        // list above.
        if (db == -18.0f || db == -6.0f)
        {
            g.setColour (juce::Colours::white.withAlpha (0.45f));
            g.drawText (juce::String ((int) db), juce::Rectangle<int> ((int) x + 2, (int) b.getY(), 20, (int) b.getHeight()),
                        juce::Justification::centredLeft, false);
        }
    }

    // The thresholds' flags: gate off points left, gate on right; at the floor they say nothing.
    const auto mark = [&] (float level, juce::Colour c, bool right) {
        const float db = toDb (level);
        if (! (level > 0.0f) || db <= -59.5f)
            return;
        // The flag's size follows the bar's height but stops at 4 pixels: a bar 6 high gives 3.3.
        const float x = xOf (b, db), f = std::min (0.55f * b.getHeight(), 4.0f);
        g.setColour (c.withAlpha ((juce::uint8) 0xf2));
        g.fillRect (x - 0.5f, b.getY(), 1.0f, b.getHeight());
        juce::Path flag;
        flag.addTriangle (x, b.getY(), right ? x + f : x - f, b.getY(), x, b.getY() + f);
        g.fillPath (flag);
    };
    mark (in.gateOff, meterYellow, false);
    mark (in.gateOn, in.accent, true);

    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.fillRect (xOf (b, toDb (in.peak)) - 0.5f, b.getY(), 1.0f, b.getHeight());

    const auto [readout, colour] = VoicePanelPainter::meterReadout (in.peak);
    g.setFont (uikit::uiFontSemiBold (9.0f));
    g.setColour (colour);
    // The same width that `bar` leaves free at the right, so the text does not run over the level.
    const int readoutW = std::min (meterScaled (in.scale, 52), m.getWidth());
    g.drawText (readout, m.withTrimmedLeft (m.getWidth() - readoutW).reduced (3, 0), juce::Justification::centredRight, false);

    if (in.clipHold > 0)
    {
        g.setColour (meterRed);
        g.fillRect (b.getRight() - 3.0f, (float) m.getY(), 3.0f, (float) m.getHeight());
    }
}
} // namespace glimmerkey::views::levelmeter
