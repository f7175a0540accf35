#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** The icon of action row 0..7 of the quick bar, drawn in `box` (coordinates are fractions of
    it; stroke widths are pixels and do not scale). Nothing for another row. */
void drawQuickBarIcon (juce::Graphics& g, int row, juce::Rectangle<float> box, juce::Colour colour);

/** The two triangles of a flip icon (vertical: mirrored up and down). */
void drawFlipIcon (juce::Graphics& g, bool vertical, juce::Rectangle<float> box, juce::Colour colour);

} // namespace glimmerkey::pianoroll
