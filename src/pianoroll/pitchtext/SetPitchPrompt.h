#pragma once

#include <juce_core/juce_core.h>

#include <set>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The multi-note "Set Pitch..." prompt: one typed pitch for every point of the selected notes. */
namespace setPitchPrompt
{
/** The prompt's message for `count` notes on a grid of `divisions` (its example line names this
    grid's steps when it is not the 12-step one). */
juce::String message (const RollContext& context, int count);
/** The field's first text: the sounding start pitch of the first selected note, else "C5". */
juce::String initialText (const RollContext& context);
/** Opens the prompt over the selection as it is now; the answer goes to `answer`. */
void open (const RollContext& context);
/** On OK (1), text that reads as a pitch moves the captured notes there in one undo step; any
    other answer or unreadable text changes nothing. */
void answer (const RollContext& context, int result, const juce::String& text, const std::set<int>& notes);
} // namespace setPitchPrompt
} // namespace glimmerkey::pianoroll
