#pragma once

#include "hosting/TimerCallbackFence.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace glimmerkey::hosting
{
/** A message-thread tick (every 200 ms while armed) that lets an effect or generator slot deal
    with a crash its audio thread caught: the audio thread only marks the slot, the report and the
    unplugging happen here. */
class SlotFaultWatch : private juce::Timer
{
public:
    explicit SlotFaultWatch (std::function<void()> tick) : onTick (std::move (tick)) {}
    ~SlotFaultWatch() override { stopTimer(); }

    void arm()
    {
        if (! isTimerRunning())
            startTimer (200);
    }
    void disarm() { stopTimer(); }
    /** For good, first in the slot's destructor: waits out a tick under way on the message thread. */
    void shutDown()
    {
        fence.close();
        stopTimer();
    }

private:
    void timerCallback() override
    {
        const TimerCallbackFence::Visit visit (fence);
        if (visit)
            onTick();
    }

    std::function<void()> onTick;
    TimerCallbackFence fence;
};
} // namespace glimmerkey::hosting
