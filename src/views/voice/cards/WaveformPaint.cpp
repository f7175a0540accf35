/*
 * Draws the recent input column by column, then the centre line, the gate event marks and last the
 * two threshold lines, so later items lie over earlier ones. Samples and time-sorted gate events
 * are walked together: a column first advances the gate state to its own end, and that state sets
 * how strong its colour is. A level of 1.0 lies 46 % of the height from the centre, and the
 * thresholds use the same scale, so peaks can be compared with them by eye. Nothing is kept
 * between calls.
 */
#include "views/voice/cards/WaveformPaint.h"

#include "uikit/UiFonts.h"

#include <algorithm>

namespace glimmerkey::views::waveform
{
namespace
{
// Draws one threshold at +t and -t around the centre, strong with a dark backing above and faint
// below. The ON tag sits over the upper line at the left and the OFF tag under the lower line at
// the right, so they stay apart even when both thresholds are equal.
void thresholdMark (juce::Graphics& g, juce::Rectangle<float> r, float mid, float height, float t, juce::Colour c, bool on,
                    const juce::String& tag, float scale)
{
    const float gy = juce::jlimit (0.0f, 1.0f, t) * height;
    for (float x = r.getX(); x < r.getRight(); x += 6.0f)
    {
        // Gate on is solid at the left and fades out by 58 % of the width; gate off mirrors it.
        const float m = (x - r.getX()) / std::max (r.getWidth(), 1.0f);
        // For gate on, m = 0.39 gives (0.61 - 0.42) / 0.38 = 0.5; anything up to m = 0.2 is capped
        // at full strength.
        const float f = std::min (((on ? 1.0f - m : m) - 0.42f) / 0.38f, 1.0f);
        if (f <= 0.0f)
            continue;
        g.setColour (juce::Colour (0xff060809).withAlpha (0.85f * f));
        g.fillRect (x - 0.5f, mid - gy - 1.0f, 4.0f, 3.0f);
        g.setColour (c.withAlpha (0.95f * f));
        g.fillRect (x, mid - gy, 3.0f, 1.0f);
        g.setColour (c.withAlpha (0.25f * f));
        g.fillRect (x, mid + gy, 3.0f, 1.0f);
    }
    const float w = (float) juce::roundToInt (24.0f * scale), h = (float) juce::roundToInt (10.0f * scale);
    const juce::Rectangle<float> box = on ? juce::Rectangle<float> (r.getX() + 2.0f, mid - gy - (float) juce::roundToInt (11.0f * scale), w, h)
                                          : juce::Rectangle<float> (r.getRight() - w - 2.0f, mid + gy + (float) juce::roundToInt (1.0f * scale), w, h);
    g.setColour (juce::Colour (0xd8060809));
    g.fillRoundedRectangle (box.getX() - 1.0f, box.getY(), w + 2.0f, h, 2.0f);
    g.setFont (uikit::uiFontSemiBold (7.5f));
    g.setColour (c);
    g.drawText (tag, box, on ? juce::Justification::centredLeft : juce::Justification::centredRight, true);
}
} // namespace

int windowSamples (double sampleRate) noexcept
{
    // Written as a negation so that NaN lands here too, along with zero and negative rates. A rate
    // of 48000 goes on and gives 16800.
    if (! (sampleRate > 0.0))
        return 15434;
    return std::min ((int) (0.35 * sampleRate), 38400);
}

juce::Colour levelColour (float level, bool open) noexcept
{
    // The blends meet at 0.6 and 0.85 without a jump: 0.725 is halfway from lime to yellow, as
    // 0.125 * 4 = 0.5. Levels above 1 stay red.
    juce::Colour c;
    if (level < 0.6f)
        c = juce::Colour (0xff22c55e).interpolatedWith (juce::Colour (0xffa3e635), level / 0.6f);
    else if (level < 0.85f)
        c = juce::Colour (0xffa3e635).interpolatedWith (juce::Colour (0xffeab308), (level - 0.6f) * 4.0f);
    else
        c = juce::Colour (0xffeab308).interpolatedWith (juce::Colour (0xffef4444), juce::jlimit (0.0f, 1.0f, (level - 0.85f) / 0.15f));
    return open ? c : c.interpolatedWith (juce::Colour (0xff8a94a6), 0.55f);
}

void paint (juce::Graphics& g, juce::Rectangle<float> r, const Inputs& in)
{
    const int n = in.count;
    if (n < 2 || in.samples == nullptr || r.isEmpty())
        return;
    const int columns = juce::jlimit (1, 1600, (int) r.getWidth());
    // Whole samples per column: 16800 samples over 400 columns make 42. The floor of 1 keeps the
    // loop moving when there are fewer samples than columns.
    const int q = std::max (n / columns, 1);
    const float mid = r.getY() + r.getHeight() * 0.5f, height = 0.46f * r.getHeight();

    // Sorted in a copy because the input is const. The sort is stable, so of several events at one
    // time the last one given decides the state.
    auto events = in.events;
    const int eventCount = std::clamp (in.eventCount, 0, (int) events.size());
    std::stable_sort (events.begin(), events.begin() + eventCount, [] (const GateEvent& a, const GateEvent& b) { return a.time < b.time; });
    const int64_t start = in.now - n;
    // Holds for the whole window when no event falls inside it.
    bool open = in.gateOpenNow;
    int next = 0;
    while (next < eventCount && events[(size_t) next].time <= start)
        ++next;
    if (next < eventCount)
        open = events[(size_t) next].kind != 1; // the first event after the start tells what came before it

    for (int l = 0; l < columns; ++l)
    {
        const int from = l * q, to = std::min (from + q, n);
        if (from >= n)
            break;
        // Starting at 0 makes a column reach the centre line even when its samples all have one
        // sign.
        float lo = 0.0f, hi = 0.0f;
        for (int i = from; i < to; ++i)
            lo = std::min (lo, in.samples[i]), hi = std::max (hi, in.samples[i]);
        while (next < eventCount && events[(size_t) next].time <= start + to - 1)
            open = events[(size_t) next++].kind != 0;
        const auto c = levelColour (std::max (-lo, hi), open);
        const float top = mid - hi * height;
        const float span = std::max ((mid - lo * height) - top, 1.0f);
        g.setColour (c.withAlpha (open ? 0.34f : 0.12f));
        g.fillRect (r.getX() + (float) l, top, 1.0f, span);
        const float core = std::max (0.3f * span, 1.0f);
        g.setColour (c.withAlpha (open ? 0.95f : 0.38f));
        g.fillRect (r.getX() + (float) l, top + (span - core) * 0.5f, 1.0f, core);
    }
    g.setColour (juce::Colour (0x99252530));
    g.fillRect (r.getX(), (float) (int) mid, r.getWidth(), 1.0f);

    const juce::Colour green (0xff22c55e), yellow (0xffeab308);
    for (int i = 0; i < eventCount; ++i)
    {
        const auto& e = events[(size_t) i];
        const int64_t age = in.now - e.time;
        if (age < 0 || age > n)
            continue;
        // Age 0 is the right edge; with 16800 samples over 420 pixels an age of 8400 lies 210
        // pixels left of it.
        const float x = r.getRight() - (float) age * (r.getWidth() / (float) n);
        juce::Path mark;
        // A re-trigger leaves the gate open, so it gets a shorter line and a diamond instead of an
        // edge triangle.
        if (e.kind == 2)
        {
            g.setColour (juce::Colours::white.withAlpha (0.75f));
            g.fillRect (x - 0.5f, mid - 0.28f * r.getHeight(), 1.0f, 0.56f * r.getHeight());
            mark.startNewSubPath (x, mid - 4.0f);
            mark.lineTo (x + 3.0f, mid);
            mark.lineTo (x, mid + 4.0f);
            mark.lineTo (x - 3.0f, mid);
            mark.closeSubPath();
        }
        else
        {
            g.setColour (e.kind == 1 ? green : yellow);
            g.fillRect (x - 0.5f, r.getY(), 1.0f, r.getHeight());
            if (e.kind == 1)
                mark.addTriangle (x - 3.0f, r.getY(), x + 3.0f, r.getY(), x, r.getY() + 4.0f);
            else
                mark.addTriangle (x - 3.0f, r.getBottom(), x + 3.0f, r.getBottom(), x, r.getBottom() - 4.0f);
        }
        g.fillPath (mark);
    }

    thresholdMark (g, r, mid, height, in.gateOn, in.accent, true, "ON", in.scale);
    thresholdMark (g, r, mid, height, in.gateOff, yellow, false, "OFF", in.scale);
}
} // namespace glimmerkey::views::waveform
