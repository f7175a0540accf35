#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;

/** While a pressure, slide or pan lane is edited in the grid: every note's curve of that lane in
    its band above the note (five rows for 0..1), with its points; the primary note's band, curve
    and points at full strength, the other notes' at 40 %. Empty when no lane is in edit. */
juce::Rectangle<int> drawGridLanes (const RollPaintContext& c);
} // namespace glimmerkey::pianoroll
