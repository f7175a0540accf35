#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** The note grid's column taken down to the roll's bottom edge: the grid's top (at most the roll's
    height) to the bottom, the grid's width. Paint passes clip to it to reach under the lanes. */
juce::Rectangle<float> gridToBottomArea (juce::Rectangle<float> grid, int rollHeight) noexcept;
} // namespace glimmerkey::pianoroll
