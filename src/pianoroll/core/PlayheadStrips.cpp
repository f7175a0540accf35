/*
 * Works out how wide an area around the playhead must be redrawn, replacing sizes that are not
 * finite with defaults, and builds the strips for a move from one x to another.
 */
#include "pianoroll/core/PlayheadStrips.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
int playheadStripMargin (float thickness, float uiScale)
{
    const float t = juce::jlimit (0.5f, 32.0f, std::isfinite (thickness) ? thickness : 2.0f);
    const float s = std::isfinite (uiScale) && uiScale > 0.0f ? uiScale : 1.0f;
    // At thickness 2 and scale 1 the triangle wins: max (3, 5.2, 2) rounds up to 6, and the spare
    // 6 px make 12.
    const float reach = juce::jmax (1.5f * t, 0.6f * t + 4.0f, 2.0f);
    return (int) std::ceil (reach * s) + 6;
}

int playheadRepaintMargin (float thickness, float uiScale, float aspect, float imageSize, float anchorX)
{
    const float t = std::isfinite (thickness) ? thickness : 2.0f;
    const int base = juce::jmax (8 + (int) (4.0f * t), playheadStripMargin (thickness, uiScale));
    if (! (aspect > 0.0f) || ! std::isfinite (aspect) || ! (imageSize > 0.0f) || ! std::isfinite (imageSize))
        return base;
    const float scale = std::isfinite (uiScale) && uiScale > 0.0f ? uiScale : 1.0f;
    // The image size is the longer side: a landscape picture is that wide, a portrait one narrower
    // by its aspect.
    const float width = (aspect >= 1.0f ? imageSize : imageSize * aspect) * scale;
    const float anchor = std::isfinite (anchorX) ? anchorX : 0.5f;
    // The farther side counts: 100 px anchored at 0.25 reaches 75 + 3 = 78 px.
    const int reach = (int) std::ceil (juce::jmax (anchor, 1.0f - anchor) * width) + 3;
    return juce::jmax (base, reach);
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
