#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::uikit
{
/** The frame a window, or a view of it, paints when its own frame found no memory: a plain
    background and why, drawn with next to nothing (rectangle fills and a few glyphs, no path). */
namespace plainOutOfMemoryFrame
{
/** What a window whose frame was refused says. */
inline constexpr const char* windowWords = "Not enough memory\nThis window is drawn again once memory is free. The sketch is unchanged.";

/** Fills the clip of `g` with `background` and writes `words` (two lines at most) in `text`,
    centred in `area`. Nothing it needs more is thrown: what did not fit stays unpainted. */
void paint (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour background, juce::Colour text, const juce::String& words) noexcept;
} // namespace plainOutOfMemoryFrame
} // namespace glimmerkey::uikit
