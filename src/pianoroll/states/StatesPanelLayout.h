#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace glimmerkey::pianoroll
{
class RollGeometry;

/** Where everything of the sketch-states panel lies for a number of states: the panel floats at
    the right of the side-panel area, above the floating-panel floor, never above the grid's top. */
struct StatesPanelLayout
{
    juce::Rectangle<float> panel;
    float x0 = 0.0f, contentWidth = 0.0f; ///< the content column
    juce::Rectangle<float> header, close, log, title, clock;
    juce::Rectangle<float> status;
    juce::Rectangle<float> dawLabel, helpCell, helpButton;
    std::array<juce::Rectangle<float>, 3> pills;
    juce::Rectangle<float> helpBox; ///< empty while the help is folded
    float rowsTop = 0.0f, rowsBottom = 0.0f, slot = 28.0f;
    /** One row box per state, in list order (none for an empty list). */
    std::vector<juce::Rectangle<float>> rows;
    juce::Rectangle<float> emptyBox; ///< the "No states yet" box of an empty list
    float railX = 0.0f;
    juce::Rectangle<float> footer;
};

StatesPanelLayout statesPanelLayout (const RollGeometry& geometry, int stateCount, bool dawHelpOpen);
} // namespace glimmerkey::pianoroll
