#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The help text for the pointer over the open expression panel (bar, ruler or lane); empty when
    the panel is closed or the pointer is elsewhere. */
juce::String expressionPanelHint (const RollContext& context, juce::Point<float> pointer);
} // namespace glimmerkey::pianoroll
