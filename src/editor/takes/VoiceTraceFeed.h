#pragma once

#include "pianoroll/core/RollVoiceTraceState.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <limits>
#include <vector>

namespace glimmerkey::model
{
struct CCAutomationLane;
}
namespace glimmerkey::voice
{
struct TrackerFrame;
class VoiceEngineReadout;
} // namespace glimmerkey::voice

namespace glimmerkey::editor
{
/** Carries the live voice trace from the voice-analysis thread, where each frame is heard, to the
    roll, which draws it on the message thread: a single-producer, single-consumer queue of trace
    points that the take's frame callback fills and the window's tick empties. A full queue drops
    the newest points (the window will catch up; nothing waits). */
class VoiceTraceFeed
{
public:
    static constexpr int capacity = 4096;
    /** No lane is shown: the points carry no lane level. */
    static constexpr int noLane = std::numeric_limits<int>::min();
    /** The lane shows channel pressure (what a route with a negative target sends). */
    static constexpr int pressureLane = -1;

    /** Message thread, while no frame callback can push: empties the queue and sets the controller
        whose sent value the points carry as their lane level. */
    void reset (int laneController) noexcept;
    int laneController() const noexcept { return lane.load (std::memory_order_relaxed); }

    /** Analysis thread. */
    void push (const pianoroll::VoiceTracePoint& point) noexcept;
    /** Message thread: appends what arrived since the last call to `out`. */
    void drainInto (std::vector<pianoroll::VoiceTracePoint>& out);
    int dropped() const noexcept { return droppedPoints.load (std::memory_order_relaxed); }

    /** The trace point of a frame the engine has just processed: the tracker's pitch as the raw
        pitch, the engine's output pitch (what the take's note plays) as the note pitch, the value
        the engine sends on `laneController` as the lane level, and the loudness, openness and
        breath-noise routes' values as the three amounts while a note sounds. */
    static pianoroll::VoiceTracePoint pointFor (const voice::TrackerFrame& frame, double beat,
                                                const voice::VoiceEngineReadout& engine, int laneController) noexcept;
    /** The controller a lane kind of the expression panel shows (1 pressure, 2 slide, 3 pan, 4 the
        CC lane `ccLane`); `noLane` for -1, the velocity lane and controllers the voice cannot send. */
    static int controllerForLane (int laneKind, const model::CCAutomationLane* ccLane) noexcept;

private:
    juce::AbstractFifo fifo { capacity };
    std::array<pianoroll::VoiceTracePoint, capacity> slots {};
    std::atomic<int> lane { noLane };
    std::atomic<int> droppedPoints { 0 };
};
} // namespace glimmerkey::editor
