#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Computer keys played as notes: each held key sounds its note once (key repeats are ignored)
    until its own key is released. */
namespace keyboardnotes
{
/** Starts the note of a typed key; false for a key that plays none. */
bool press (RollContext& context, const juce::KeyPress& key);
/** Ends the notes whose keys are no longer down; the others keep sounding. */
void releaseLifted (RollContext& context);
/** Ends every held key's note. */
void releaseAll (RollContext& context);
} // namespace keyboardnotes
} // namespace glimmerkey::pianoroll
