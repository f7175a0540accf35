#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** The floating navigation popup and the docked bar's arrows. */
struct RollNavigationState
{
    juce::Rectangle<float> popup { 60.0f, 120.0f, 320.0f, 150.0f };
    int hoveredArrow = 0; ///< -1 left, 1 right, 0 none
};
} // namespace glimmerkey::pianoroll
