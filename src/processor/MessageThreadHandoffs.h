#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

namespace glimmerkey::processor
{
/** Runs the processor's message-thread consumers of what the audio thread hands over (cue learn
    and snapshot reclaim, the pending merge, recorded notes, the reported latency, the MPE record
    log's switch) as one ordered table of steps, whether or not a window is open.

    While no window drives it, its own 33 ms timer runs the table; a window that attaches takes
    over and runs the same table from its own timer; when the last window detaches the timer
    starts again. The table never runs from both. Message thread only. */
class MessageThreadHandoffs : private juce::Timer
{
public:
    static constexpr int intervalMs = 33;

    MessageThreadHandoffs() = default;
    ~MessageThreadHandoffs() override;

    /** Appends a step (the processor's constructor builds the table). */
    void add (const juce::String& name, std::function<void()> step);

    /** Runs every step once, in order. A step that runs out of memory is skipped this time (it
        runs again the next), the steps after it still run, and std::bad_alloc is thrown once
        they have, for the window's timer to say why. */
    void runAll();

    /** Starts the processor's own timer (unless a window drives the table). */
    void start();
    void stop();

    /** A window's timer runs the table from now on; the processor's own timer stops. */
    void attachWindow();
    /** The window closes; with no window left the processor's own timer runs the table again. */
    void detachWindow();

    bool isDrivenByWindow() const noexcept { return windows > 0; }
    bool isOwnTimerRunning() const noexcept { return isTimerRunning(); }
    juce::StringArray stepNames() const;

private:
    /** The processor's own timer: without a window to say it, a step short of memory waits
        for the next tick, and the host goes on. */
    void timerCallback() override;

    struct Step
    {
        juce::String name;
        std::function<void()> run;
    };
    std::vector<Step> steps;
    int windows = 0;
    bool started = false;
};
} // namespace glimmerkey::processor
