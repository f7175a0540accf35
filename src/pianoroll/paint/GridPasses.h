#pragma once

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollPaintContext.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollPaintMemory;

/** A view's geometry with its scroll rounded to whole device pixels: where the grid that moves
    with the music is drawn (its lines and row edges fall on whole pixels anyway), and so where
    what lines up with it is drawn too. `whole` is false, and the geometry the one given, when the
    scroll cannot be told in pixels. */
struct WholePixelScroll
{
    RollGeometry geometry;
    juce::Point<int> pixels; ///< the rounded scroll, in device pixels
    bool whole = false;
};
WholePixelScroll wholePixelScroll (const RollGeometry& geometry, double physicalScale);

/** The time-and-pitch grid under everything else, through the memory's grid image cache (the
    software renderer bypasses it). Being the first pass, it starts the frame's memory. */
juce::Rectangle<int> drawGrid (const RollPaintContext& context, RollPaintMemory& memory);

/** Darkens what lies outside the playable space: below the lowest row, above the highest and
    before beat 0, each with a soft shadow and a hairline at the border. */
juce::Rectangle<int> drawScrollApron (const RollPaintContext& context);
} // namespace glimmerkey::pianoroll
