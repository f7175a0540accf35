#pragma once

#include "editor/takes/CCTakeFinisher.h"
#include "model/CurvePoints.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace glimmerkey::processor
{
struct CapturedControllerEvent;
}

namespace glimmerkey::editor
{
/** Turns the controller values the recorder captured for the CC lanes armed for recording into
    lane points of the main sequence, tick by tick, as one undoable take: repeated values and values closer than a
    millisecond to the last accepted one are dropped, the points appear in the lanes while the take
    runs, and the take is thinned (CCTakeFinisher) once recording stops or, for controllers moved
    while the transport stands, after 150 quiet ticks. Message thread. */
class CCTakeRecorder
{
public:
    static constexpr int idleTicksToClose = 150;

    struct Tick
    {
        double tempo = 120.0;       ///< the processor's tempo
        bool recording = false;     ///< the processor records and the transport plays
        double hostPosition = 0.0;
        /** Whether the user armed a lane (by id) for recording; empty: none is armed. Values for
            an unarmed lane are dropped. */
        std::function<bool (int laneId)> armed;
    };

    struct Outputs
    {
        std::function<void (const juce::String& text, int durationMs)> toast;
        std::function<void()> repaint;
        std::function<void (const juce::String& line)> log;
        CCTakeFinisher::Settings finishing;
    };

    /** The (controller, channel) pairs the lanes listen to, for the recorder's watch list. */
    using LaneKeys = std::vector<std::pair<int, int>>;

    /** Takes the next captured controller value; false when none waits. */
    using ControllerSource = std::function<bool (processor::CapturedControllerEvent& out)>;

    CCTakeRecorder (model::NoteSequence& mainSequence, ControllerSource takeController);

    /** Rebuilds the controller map when the lanes changed; true when the set of keys changed. */
    bool refreshLaneMap();
    const LaneKeys& laneKeys() const noexcept { return keys; }

    void tick (const Tick& tick, const Outputs& out);

    bool isActive() const noexcept { return active; }

private:
    void close (const Outputs& out);

    model::NoteSequence& main;
    ControllerSource takeController;

    std::map<std::pair<int, int>, int> laneByController;
    LaneKeys keys;
    std::uint64_t lanesSeen = 0;
    bool lanesMapped = false;

    std::map<int, std::pair<double, double>> lastPoint; ///< lane -> (beat, value)
    std::map<int, std::vector<model::AutomationPoint>> original, points, pending;
    std::set<int> touched;
    std::map<int, std::pair<double, double>> range;
    bool active = false, wasRecording = false;
    int idleTicks = 0;
    double lastBeat = -1.0;
};
} // namespace glimmerkey::editor
