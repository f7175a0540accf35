/*
 * Ties one component to the message thread: a repeating tick, focus, pointer position and work
 * queued for later. Queued work checks its target when it runs, not when it was queued.
 */
#include "pianoroll/core/RollComponentHost.h"

namespace glimmerkey::pianoroll
{
RollComponentHost::RollComponentHost (juce::Component& component, std::function<void()> onTick, CursorFor cursor)
    : roll (component), tick (std::move (onTick)), cursorFor (std::move (cursor))
{
}

void RollComponentHost::shutDown()
{
    stopTimer();
    // Expires the tokens that postToRoll() captured and lifetime() handed out.
    alive.reset();
}

void RollComponentHost::startRollTimer (int intervalMs)
{
    // startTimer() restarts the countdown, so repeated requests for the same interval would keep
    // postponing the tick.
    if (! isTimerRunning() || getTimerInterval() != intervalMs)
        startTimer (intervalMs);
}

void RollComponentHost::postToRoll (std::function<void()> call)
{
    std::weak_ptr<int> token = alive;
    juce::MessageManager::callAsync ([token, call = std::move (call)] {
        if (! token.expired() && call)
            call();
    });
}

std::function<void()> RollComponentHost::threadSafeRepaint()
{
    // Made on the calling thread, so call this on the message thread; the returned function is
    // what other threads may run.
    juce::Component::SafePointer<juce::Component> component (&roll);
    return [component] { juce::MessageManager::callAsync ([component] {
                             if (component != nullptr)
                                 component->repaint();
                         }); };
}

std::optional<juce::Point<float>> RollComponentHost::pointerNow() const
{
    if (! roll.isShowing())
        return std::nullopt;
    return roll.getLocalPoint (nullptr, juce::Desktop::getMousePosition().toFloat());
}

void RollComponentHost::grabRollFocus()
{
    // Passing true counts focus inside a child, so a focused child keeps it.
    if (! roll.hasKeyboardFocus (true) && roll.isShowing())
        roll.grabKeyboardFocus();
}
} // namespace glimmerkey::pianoroll
