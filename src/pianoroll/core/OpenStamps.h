#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::pianoroll
{
/** A number that grows with every modal and dialog opened in any roll: of two open ones, the
    one with the larger number opened last and lies on top. Message thread only. */
unsigned nextOpenStamp() noexcept;

/** Marks a dialog the roll shows as one of its children (a generator or tidy dialog, a settings
    panel), stamped now: it lies above the modals opened before it and beneath those opened
    after, and Escape reaches the topmost (see DialogStacking). Marked before it is added: once
    in the roll it is fitted inside it (fitDialogInside), and raised again it is stamped anew. */
void markRollDialog (juce::Component& dialog, std::function<void()> closeOnEscape = {});
/** Closes a marked dialog as `closeOnEscape` (given when it was marked) does: Escape for a dialog
    without keys of its own. False, doing nothing, when it was given none. */
bool closeRollDialog (juce::Component& dialog);
/** The stamp `markRollDialog` gave; 0 for a component that is no roll dialog. */
unsigned openStampOf (const juce::Component& component);
} // namespace glimmerkey::pianoroll
