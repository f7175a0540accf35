#include "pianoroll/commands/SecondRightPress.h"

namespace glimmerkey::pianoroll
{
SecondRightPress::SecondRightPress (juce::Component& rollComponent) : roll (&rollComponent)
{
    juce::Desktop::getInstance().addGlobalMouseListener (this);
    // JUCE counts a second click within its double-click time of the first press; the menu opens
    // after that press, so this bound is never shorter than the time a double press can take.
    startTimer (juce::jmax (1, juce::MouseEvent::getDoubleClickTimeout()));
}

SecondRightPress::~SecondRightPress()
{
    stop();
}

void SecondRightPress::stop()
{
    stopTimer();
    if (active)
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
    active = false;
}

void SecondRightPress::timerCallback()
{
    stop();
}

void SecondRightPress::mouseDown (const juce::MouseEvent& e)
{
    auto* target = roll.getComponent();
    if (target == nullptr)
    {
        stop();
        return;
    }
    // Only a press the menu kept from the roll: one the roll received itself it has handled.
    const bool onRoll = e.eventComponent == target || target->isParentOf (e.eventComponent);
    if (! onRoll || ! e.mods.isPopupMenu() || e.getNumberOfClicks() < 2 || ! target->isCurrentlyBlockedByAnotherModalComponent())
        return;
    stop();
    juce::PopupMenu::dismissAllActiveMenus();
    // Closed at once, the menu no longer blocks the roll: the drag and the release that follow
    // this press reach it as usual.
    if (! target->isCurrentlyBlockedByAnotherModalComponent())
        target->mouseDown (e.getEventRelativeTo (target));
}
} // namespace glimmerkey::pianoroll
