#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace glimmerkey::pianoroll
{
struct NewNoteExpression;

/** A press on the MPE defaults panel's three sliders (pressure, slide, pan), which set the fixed
    expression new notes start with. Only in Manual mode: the first slider whose rectangle holds
    the press takes the value (x - left) / width, clamped to 0..1. Returns the slider now dragged
    (0 pressure, 1 slide, 2 pan), or -1 when none took the press and nothing changed. */
int pressMpeDefaultSlider (NewNoteExpression& expression, const std::array<juce::Rectangle<float>, 3>& sliders,
                           juce::Point<float> press);
} // namespace glimmerkey::pianoroll
