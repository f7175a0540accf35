#include "editor/frame/FrameFocus.h"

namespace glimmerkey::editor
{
FrameFocus::FrameFocus (juce::Component& editorComponent) : editor (editorComponent) {}

FrameFocus::~FrameFocus()
{
    stopTimer();
    listenTo (nullptr);
}

void FrameFocus::listenTo (juce::Component* newWindow)
{
    if (window.getComponent() == newWindow)
        return;
    if (auto* old = window.getComponent())
        old->removeKeyListener (this);
    window = newWindow;
    if (newWindow != nullptr)
        newWindow->addKeyListener (this);
}

void FrameFocus::returnFocusAfterPeerChange (juce::Component& newTarget)
{
    auto* top = editor.getTopLevelComponent();
    listenTo (top != &editor ? top : nullptr);
    target = &newTarget;
    startedMs = juce::Time::getMillisecondCounter();
    startTimer (20);
    timerCallback();
}

void FrameFocus::timerCallback()
{
    auto* top = window.getComponent();
    auto* wanted = target.getComponent();
    if (top == nullptr || wanted == nullptr || juce::Time::getMillisecondCounter() - startedMs > watchMs)
    {
        stopTimer();
        return;
    }
    auto* peer = top->getPeer();
    if (peer == nullptr || ! peer->isFocused() || ! wanted->isShowing() || wanted->hasKeyboardFocus (false))
        return;
    // The user's own choice inside the editor stands; the framework's choice of the window
    // itself, or none, does not.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && focused != top && editor.isParentOf (focused))
        return;
    wanted->grabKeyboardFocus();
}

bool FrameFocus::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // A key the focused component inside the editor did not take has already been offered to the
    // editor on its way up; only keys that reached the window some other way go to it now.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == &editor || editor.isParentOf (focused))
        return false;
    return editor.keyPressed (key);
}
} // namespace glimmerkey::editor
