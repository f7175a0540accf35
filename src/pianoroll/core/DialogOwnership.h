#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::pianoroll
{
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
    auto* raw = dialog.release();
    juce::MessageManager::callAsync ([raw] { delete static_cast<juce::Component*> (raw); });
}
} // namespace glimmerkey::pianoroll
