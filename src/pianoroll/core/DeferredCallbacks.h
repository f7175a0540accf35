#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What the roll does when callbacks that may outlive it fire. Each is called on the message
    thread by a callback that checked the roll still exists. */
namespace deferred
{
/** The sketch-state menu: 1 "Switch now", 2 "Rename...", 3 "Keep this one (drop the others)",
    4 "Delete". */
void runStateMenuItem (const RollContext& context, int item, int stateId);

/** An inline text field's commit rules: Return and (when asked) focus loss commit, Escape
    discards. The commit is told which, then the field may be removed. */
void attachInlineField (juce::TextEditor& field, std::function<void (bool commit)> commit, bool commitOnFocusLoss);
} // namespace deferred
} // namespace glimmerkey::pianoroll
