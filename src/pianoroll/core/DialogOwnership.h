#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::pianoroll
{
/** Deletes a dialog that has left its parent by a call posted to the message thread, after the
    current callback has returned; when the framework shuts down before that call runs, its
    shutdown deletes the dialog, while the fonts and looks the dialog uses still exist. */
void deleteDismissedDialogLater (std::unique_ptr<juce::Component> dialog);

/** Closes a dialog the roll owns, safely from inside the dialog's own callback: the owning member
    is emptied first (a second call does nothing), the dialog leaves the parent's children at once,
    and it is deleted later by a call posted to the message thread, after the current callback has
    returned. */
template <typename Dialog>
void dismissDialog (std::unique_ptr<Dialog>& owner, juce::Component& parent)
{
    if (owner == nullptr)
        return;
    std::unique_ptr<Dialog> dialog = std::move (owner);
    parent.removeChildComponent (dialog.get());
    deleteDismissedDialogLater (std::move (dialog));
}
} // namespace glimmerkey::pianoroll
