#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Work of the roll that runs after the call that started it has returned: a message posted to
    the message thread, or a modal window's result callback.

    Such work holds the roll only weakly (RollRef). When it runs, it first resolves the reference
    and does nothing at all when the roll is gone; it resolves it again at each later use instead
    of keeping a plain pointer, and it looks up by identity whatever it acts on (the dialog in a
    slot, a window in a list) rather than trusting what it saw when it was posted. Posted work runs
    once, in posting order; captured objects go when the delivered message is destroyed. Message
    thread only. */
namespace later
{
/** A weak reference to the roll: the roll's context while the roll exists. */
class RollRef
{
public:
    explicit RollRef (const RollContext& context);

    /** The roll's context, or null once the roll has been deleted. */
    const RollContext* get() const noexcept { return alive.expired() ? nullptr : context; }

private:
    std::weak_ptr<void> alive;
    const RollContext* context;
};

/** Posts `work`; it runs only if the roll still exists when the message is delivered. */
void post (RollRef roll, std::function<void (const RollContext&)> work);

/** A modal window's result callback that runs `work` only if the roll still exists when the
    modal state ends (the window's owner deletes the returned callback). */
juce::ModalComponentManager::Callback* modalCallback (RollRef roll, std::function<void (int result, const RollContext&)> work);

/** Holds the last shared reference to a closed dialog in a posted message, so the dialog is
    deleted after its own running callback has returned: when the delivered message goes. */
template <typename Dialog>
void releaseLater (std::shared_ptr<Dialog> last)
{
    juce::MessageManager::callAsync ([held = std::move (last)] { juce::ignoreUnused (held); });
}

/** Deletes a component on a posted message; nothing when there is none. */
void deleteLater (std::unique_ptr<juce::Component> component);

/** The posted close of a dialog in one of the roll's owner slots (`slot` and `parent` belong to
    the roll). When delivered, if the roll exists: `before` runs; then the slot is read as it is
    then: a dialog in it leaves `parent`'s children, the slot is emptied and the dialog deleted (an
    empty slot deletes nothing); then `after` runs, told whether a dialog was closed. */
template <typename Dialog>
void closeSlotLater (RollRef roll, std::unique_ptr<Dialog>& slot, juce::Component& parent,
                     std::function<void (const RollContext&)> before,
                     std::function<void (const RollContext&, bool closedOne)> after)
{
    auto* heldSlot = &slot;
    auto* heldParent = &parent;
    post (roll, [roll, heldSlot, heldParent, before = std::move (before), after = std::move (after)] (const RollContext& first) {
        if (before)
            before (first);
        // Looked up again at each use: what ran above may have led anywhere.
        if (roll.get() == nullptr)
            return;
        const bool closedOne = *heldSlot != nullptr;
        if (closedOne)
        {
            std::unique_ptr<Dialog> dialog = std::move (*heldSlot);
            heldParent->removeChildComponent (dialog.get());
            dialog.reset();
        }
        if (const auto* context = roll.get(); context != nullptr && after)
            after (*context, closedOne);
    });
}

/** The posted close of one window in a list the roll owns. When delivered, if the roll exists:
    the window is looked up in the list by identity (its place may have moved); when found,
    `closeIt` runs on it and it is erased (deleted; the later ones move up). Then `after` runs,
    told whether the list is now empty, found or not. */
template <typename Window>
void closeListedLater (RollRef roll, std::vector<std::unique_ptr<Window>>& list, const Window* window,
                       std::function<void (Window&)> closeIt,
                       std::function<void (const RollContext&, bool listEmpty)> after)
{
    auto* heldList = &list;
    post (roll, [roll, heldList, window, closeIt = std::move (closeIt), after = std::move (after)] (const RollContext&) {
        for (auto it = heldList->begin(); it != heldList->end(); ++it)
            if (it->get() == window)
            {
                std::unique_ptr<Window> found = std::move (*it);
                heldList->erase (it);
                if (closeIt)
                    closeIt (*found);
                break;
            }
        if (const auto* context = roll.get(); context != nullptr && after)
            after (*context, heldList->empty());
    });
}
} // namespace later
} // namespace glimmerkey::pianoroll
