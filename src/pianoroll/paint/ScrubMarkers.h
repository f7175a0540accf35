#pragma once

#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
/** The notes the audition gesture scrubs through: over the grid, a ring round a flat note or its
    traced curve with a dot where the scrub stands; over the keys, a bar at that pitch. */
juce::Rectangle<int> drawScrubMarkersOnGrid (const RollPaintContext& context);
juce::Rectangle<int> drawScrubMarkersOnKeys (const RollPaintContext& context);
} // namespace glimmerkey::pianoroll
