#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct NoteDesignPicker;
struct NoteDesignPanelState;

namespace notedesign
{
/** Draws the Note Design (or Brush Colour) card over the roll while it is open. */
juce::Rectangle<int> paint (const RollPaintContext& context, const NoteDesignPicker& picker, const NoteDesignPanelState& panel);
} // namespace notedesign
} // namespace glimmerkey::pianoroll
