#pragma once

#include "editor/timer/TickStep.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace glimmerkey::editor
{
/** The window's heartbeat on the message thread: an ordered table of small steps (the shell's
    own and those later work registered), run once per tick. It starts at 33 ms and runs at 30 Hz,
    or at 60 Hz while a transport plays or a mouse button is held on the roll. */
class EditorTimer : private juce::Timer
{
public:
    explicit EditorTimer (EditorContext& context);
    ~EditorTimer() override;

    void start();
    void stop();
    bool isRunning() const noexcept { return isTimerRunning(); }
    int interval() const noexcept { return getTimerInterval(); }

    /** One tick now (what the timer runs; tests and the bench call it directly). */
    void tick();
    bool hasTicked() const noexcept { return ! firstTick; }

    /** Re-arms the timer only when the wanted interval is more than 5 ms off the running one. */
    void setWantedInterval (int intervalMs);

    std::vector<juce::String> stepNames() const;

private:
    void timerCallback() override { tick(); }

    EditorContext& ctx;
    std::vector<TickStep> steps;
    bool firstTick = true;
};

/** The shell's own tick steps, in the order of the tick. */
std::vector<TickStep> shellTickSteps();
} // namespace glimmerkey::editor
