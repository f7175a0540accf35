#pragma once

#include "pianoroll/core/RollHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace glimmerkey::pianoroll
{
/** The roll's host over its component: repaints, the roll's one timer (which runs `tick`), focus,
    the cursor, and calls posted back to the message thread that run only while the roll lives. */
class RollComponentHost final : public RollHost, private juce::Timer
{
public:
    using CursorFor = std::function<juce::MouseCursor (juce::MouseCursor::StandardCursorType)>;

    RollComponentHost (juce::Component& roll, std::function<void()> tick, CursorFor cursorFor);

    /** Stops the timer and ends the lifetime: nothing posted earlier runs any more. */
    void shutDown();

    void repaintRoll() override { roll.repaint(); }
    void repaintRollArea (juce::Rectangle<int> area) override { roll.repaint (area); }
    void startRollTimer (int intervalMs) override;
    void stopRollTimer() override { stopTimer(); }
    bool isRollTimerRunning() const override { return isTimerRunning(); }
    int rollTimerInterval() const override { return getTimerInterval(); }
    bool isMouseButtonDownOnRoll() const override { return roll.isMouseButtonDown (true); }
    bool isRollShowing() const override { return roll.isShowing(); }
    void postToRoll (std::function<void()> call) override;
    std::weak_ptr<void> lifetime() override { return alive; }
    std::function<void()> threadSafeRepaint() override;
    /** The keys and buttons as the events handled so far left them. Not the framework's realtime
        answer: on X that asks the server for the buttons and has the next pointer event take its
        buttons from the server as they are by then, so a drag step still waiting behind a busy
        frame when the user let go became the release, and the drag stopped a step short. */
    juce::ModifierKeys currentModifiers() const override { return juce::ModifierKeys::currentModifiers; }
    void grabRollFocus() override;
    void setRollCursor (juce::MouseCursor::StandardCursorType cursor) override { roll.setMouseCursor (cursorFor (cursor)); }
    juce::Component* rollComponent() override { return &roll; }
    std::optional<juce::Point<float>> pointerNow() const override;

private:
    void timerCallback() override { tick(); }

    juce::Component& roll;
    std::function<void()> tick;
    CursorFor cursorFor;
    std::shared_ptr<int> alive = std::make_shared<int> (0);
};
} // namespace glimmerkey::pianoroll
