#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Computer keys played as notes: each held key sounds its note once (key repeats are ignored) on
    the next of the channels 2..15 until its own key is released; + and - shift the octave. In
    trigger mode the notes go to the processor as played input. */
namespace keyboardnotes
{
/** Whether a key (as JUCE delivered its code) is physically down now. Tests replace it. */
using KeyStateFn = bool (*) (int keyCode);
extern KeyStateFn keyIsDown;

/** Starts the note of a typed key, or shifts the octave; false for a key that plays none (and
    without a processor, or with Ctrl held). */
bool press (const RollContext& context, const juce::KeyPress& key);
/** Ends the notes whose keys are no longer down (note-off and a centred bend); true when any. */
bool releaseLifted (const RollContext& context);
/** Ends every held key's note. */
void releaseAll (const RollContext& context);
/** Forgets the held keys without sending anything (the processor was told to go silent). */
void forgetAll (const RollContext& context);
} // namespace keyboardnotes
} // namespace glimmerkey::pianoroll
