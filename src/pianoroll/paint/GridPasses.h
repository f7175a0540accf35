#pragma once

#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
struct RollPaintMemory;

/** The time-and-pitch grid under everything else, through the memory's grid image cache (the
    software renderer bypasses it). Being the first pass, it starts the frame's memory. */
juce::Rectangle<int> drawGrid (const RollPaintContext& context, RollPaintMemory& memory);

/** Darkens what lies outside the playable space: below the lowest row, above the highest and
    before beat 0, each with a soft shadow and a hairline at the border. */
juce::Rectangle<int> drawScrollApron (const RollPaintContext& context);
} // namespace glimmerkey::pianoroll
