#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace glimmerkey::processor
{
/** Runs the processor's polled message-thread steps (the sketch-state switch the block flagged,
    the playlist feed) every 20 ms, whether or not a window is open. The block never posts to the
    message queue (posting takes a lock and may allocate), so this side looks for itself. */
class StateSwitchPoll : private juce::Timer
{
public:
    static constexpr int intervalMs = 20;

    explicit StateSwitchPoll (std::function<void()> pollStep) : step (std::move (pollStep)) { startTimer (intervalMs); }
    ~StateSwitchPoll() override { stopTimer(); }

private:
    void timerCallback() override { step(); }

    std::function<void()> step;
};
} // namespace glimmerkey::processor
