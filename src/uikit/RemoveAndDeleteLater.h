#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::uikit
{
/** Takes the child in `slot` out of `parent` now and deletes it on a later message: a dialog may
    be inside its own callback when it is closed. Does nothing when the slot is empty. */
template <typename Child>
void removeAndDeleteLater (juce::Component& parent, std::unique_ptr<Child>& slot)
{
    if (slot == nullptr)
        return;
    parent.removeChildComponent (slot.get());
    std::shared_ptr<Child> doomed (slot.release());
    juce::MessageManager::callAsync ([doomed] {});
}
} // namespace glimmerkey::uikit
