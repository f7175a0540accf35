#include "editor/frame/KeyboardReturn.h"

#include "editor/frame/SystemFocus.h"

#include <algorithm>

namespace glimmerkey::editor
{
namespace
{
constexpr int lookEveryMs = 40;

/** Every open window's watch, for a window of another process closing. */
std::vector<KeyboardReturn*>& watches()
{
    static std::vector<KeyboardReturn*> all;
    return all;
}

bool isPopUp (juce::Component& window)
{
    auto* peer = window.getPeer();
    return peer != nullptr && (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0;
}
} // namespace

KeyboardReturn::KeyboardReturn (juce::Component& editorComponent, std::function<juce::Component*()> roll, bool isStandalone,
                                std::function<juce::Component*()> overlay)
    : editor (editorComponent), findRoll (std::move (roll)), findOverlay (std::move (overlay)), standalone (isStandalone)
{
    watches().push_back (this);
    startTimer (lookEveryMs);
}

KeyboardReturn::~KeyboardReturn()
{
    stopTimer();
    auto& all = watches();
    all.erase (std::remove (all.begin(), all.end(), this), all.end());
}

void KeyboardReturn::arm()
{
    armed = true;
    armedAtMs = juce::Time::getMillisecondCounter();
}

void KeyboardReturn::otherProcessWindowClosed()
{
    for (auto* watch : watches())
        watch->arm();
}

bool KeyboardReturn::watchOtherWindows (juce::Component* top)
{
    std::vector<juce::Component::SafePointer<juce::Component>> now;
    bool popUpShown = false;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window != top && window->isVisible())
        {
            now.emplace_back (window);
            popUpShown = popUpShown || isPopUp (*window);
        }
    const auto contains = [] (const auto& list, juce::Component* c) {
        return std::any_of (list.begin(), list.end(), [c] (const auto& p) { return p.getComponent() == c; });
    };
    // A window that closed arms the watch; one that opened since holds the keyboard now.
    for (const auto& was : otherWindows)
        if (was == nullptr || ! contains (now, was.getComponent()))
            arm();
    for (const auto& window : now)
        if (! contains (otherWindows, window.getComponent()))
            armed = false;
    otherWindows = std::move (now);
    // A modal state that ended arms it too.
    const bool modal = juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
    if (wasModal && ! modal)
        arm();
    wasModal = modal;
    return popUpShown || modal;
}

bool KeyboardReturn::anotherWindowHasTheFocus (juce::ComponentPeer* main) const
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* peer = juce::ComponentPeer::getPeer (i); peer != nullptr && peer != main && peer->isFocused())
            return true;
    return false;
}

bool KeyboardReturn::keyboardResting (juce::Component* top) const
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused == nullptr || focused == top || focused == &editor || ! focused->isShowing();
}

bool KeyboardReturn::passRestingKey (const juce::KeyPress& key)
{
    auto* top = editor.getTopLevelComponent();
    if (auto* card = findOverlay ? findOverlay() : nullptr; card != nullptr && card->isShowing()
        && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused == card || card->isParentOf (focused))
            return false; // it had the key already and left it
        card->grabKeyboardFocus();
        armed = false;
        return card->keyPressed (key);
    }
    auto* roll = findRoll ? findRoll() : nullptr;
    if (roll == nullptr || ! roll->isShowing() || ! keyboardResting (top)
        || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return false;
    roll->grabKeyboardFocus();
    armed = false;
    return roll->keyPressed (key);
}

void KeyboardReturn::check()
{
    auto* top = editor.getTopLevelComponent();
    const bool somethingUp = watchOtherWindows (top);
    if (const bool showing = editor.isShowing(); showing != wasShowing)
    {
        wasShowing = showing;
        if (showing)
            arm();
    }
    auto* roll = findRoll ? findRoll() : nullptr;
    auto* peer = top != nullptr ? top->getPeer() : nullptr;
    auto* card = findOverlay ? findOverlay() : nullptr;
    if (card != nullptr && ! card->isShowing())
        card = nullptr;
    if (card != nullptr && ! somethingUp && peer != nullptr && peer->isFocused())
    {
        // The card's keys are its own: the keyboard goes to it from wherever it rests (the roll
        // behind it included), but a field inside the card keeps it.
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused != card && ! card->isParentOf (focused))
            card->grabKeyboardFocus();
        armed = false;
        return;
    }
    if (somethingUp || roll == nullptr || peer == nullptr || ! roll->isShowing())
        return;
    const bool resting = keyboardResting (top);
    if (peer->isFocused())
    {
        if (resting)
            roll->grabKeyboardFocus();
        armed = false;
        return;
    }
    // The system focus is not in the window. Right after one of the app's own windows closed (a
    // menu clicked, a chooser, a dialog) it may have fallen to no window at all, or to the host's
    // window the editor is embedded in, which passes no key on: the framework still counts the
    // component that had the keyboard as focused (a text field looks focused), yet no key
    // arrives. The window takes the system focus back then; a window of another application, or
    // another of this app's, keeps it.
    if (! armed || juce::Time::getMillisecondCounter() - armedAtMs > watchMs || anotherWindowHasTheFocus (peer))
        return;
    const auto where = systemFocusFor (*peer);
    if (where != SystemFocus::nowhere && ! (where == SystemFocus::aroundWindow && ! standalone))
        return;
    if (resting)
        (card != nullptr ? card : roll)->grabKeyboardFocus();
    else
        peer->grabFocus();
}
} // namespace glimmerkey::editor
