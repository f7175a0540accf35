#include "pianoroll/core/PlayheadStrips.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
int playheadStripMargin (float thickness, float uiScale)
{
    const float t = juce::jlimit (0.5f, 32.0f, std::isfinite (thickness) ? thickness : 2.0f);
    const float s = std::isfinite (uiScale) && uiScale > 0.0f ? uiScale : 1.0f;
    const float reach = juce::jmax (1.5f * t, 0.6f * t + 4.0f, 2.0f);
    return (int) std::ceil (reach * s) + 6;
}

juce::RectangleList<int> playheadStrips (int oldX, int newX, int margin, int height)
{
    juce::RectangleList<int> strips;
    const auto strip = [margin, height] (int x) { return juce::Rectangle<int> (x - margin, 0, 2 * margin, height); };
    strips.add (strip (newX));
    if (oldX >= 0 && oldX != newX)
        strips.add (strip (oldX)); // RectangleList merges overlapping strips
    strips.consolidate();
    return strips;
}
} // namespace glimmerkey::pianoroll
