#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;

/** The orange ring that closes around a bezier handle while the pointer is held on it: drawn from
    120 ms after the press and closed when the hold fires at 400 ms. Layer 0 draws holds on pitch
    points (the notes pass), 1 on the selected note's expression points, 2 on CC-lane points. */
struct HoldRing
{
    static constexpr int layerPitch = 0, layerExpression = 1, layerLane = 2;

    /** Where the ring is centred (the held handle's tip) and its progress 0..1; false when nothing
        of this layer is held, the hold is younger than 120 ms or its point is gone. */
    static bool locate (const RollPaintContext& context, int layer, juce::Point<float>& tip, float& progress,
                        float& radius);
    /** Draws the ring; returns the area it covered (empty: nothing). */
    static juce::Rectangle<int> draw (const RollPaintContext& context, int layer);
};
} // namespace glimmerkey::pianoroll
