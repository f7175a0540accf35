#include "dialogs/chop/RhythmStrip.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glimmerkey::dialogs
{
void paintRhythmStrip (juce::Graphics& g, const ChopRhythm& rhythm, juce::Rectangle<float> strip, juce::Colour colour)
{
    const float tw = strip.getWidth();
    if (! (rhythm.length > 0.001) || ! (tw > 0.0f) || ! std::isfinite (tw))
        return;
    const auto sliceX = [&] (double beat) { return strip.getX() + (float) (beat / rhythm.length) * tw; };
    const auto sliceW = [&] (double s, double e) { return std::max (1.0f, (float) ((e - s) / rhythm.length) * tw); };
    const int columns = (int) std::ceil (tw);
    if ((int) rhythm.events.size() <= columns)
    {
        g.setColour (colour);
        for (const auto& [s, e] : rhythm.events)
            g.fillRoundedRectangle (sliceX (s), strip.getY(), sliceW (s, e), strip.getHeight(), 2.0f);
        return;
    }

    // Each slice is a bar of at least a pixel, blended over the bars before it: a pixel column
    // keeps (1 - alpha x the part of it a bar covers) of what was under it for every bar, so a
    // column under many see-through bars comes out nearly solid, as the bars drawn one by one did.
    const float alpha = colour.getFloatAlpha();
    std::vector<float> through ((std::size_t) columns, 1.0f);
    for (const auto& [s, e] : rhythm.events)
    {
        const float start = sliceX (s) - strip.getX();
        const float from = juce::jlimit (0.0f, (float) columns, start);
        const float to = juce::jlimit (from, (float) columns, start + sliceW (s, e));
        for (int c = (int) from; c < columns && (float) c < to; ++c)
            through[(std::size_t) c] *= 1.0f - alpha * (std::min (to, (float) (c + 1)) - std::max (from, (float) c));
    }
    // One fill for each run of columns shaded alike.
    for (int c = 0; c < columns;)
    {
        const float level = 1.0f - through[(std::size_t) c];
        int end = c + 1;
        while (end < columns && 1.0f - through[(std::size_t) end] == level)
            ++end;
        if (level > 0.0f)
        {
            g.setColour (colour.withAlpha (level));
            g.fillRect (juce::Rectangle<float> (strip.getX() + (float) c, strip.getY(), (float) (end - c), strip.getHeight())
                            .getIntersection (strip));
        }
        c = end;
    }
}
} // namespace glimmerkey::dialogs
