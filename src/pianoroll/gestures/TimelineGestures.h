#pragma once

#include "pianoroll/core/RollGesture.h"

namespace glimmerkey::pianoroll
{
inline constexpr RollGestureKind timeRangeKind { "timeRange" };
inline constexpr RollGestureKind loopFlagDragKind { "loopFlagDrag" };
inline constexpr RollGestureKind triggerCueDragKind { "triggerCueDrag" };

/** A time range dragged along the ruler from the press's beat (snapped unless Alt, never before
    0). A press that stays a click (within 4 px) and may remove the range removes it at the
    release; a host-loop toggle held back by the press is applied at the release and drops the
    range. With `extend` the range grows from the one it had at the press. A right click (no drag)
    keeps the range it had and opens the ruler's loop menu. */
class TimeRangeGesture : public RollGesture
{
public:
    struct Start
    {
        double anchor = 0.0;
        juce::Point<float> pressPoint;
        bool clickRemoves = false, extend = false, pendingHostToggle = false;
        /** A right press: one that stays a click opens the ruler's loop menu there instead. */
        bool rightPress = false;
        double previousStart = 0.0, previousEnd = 0.0;
    };
    explicit TimeRangeGesture (const Start& start) : s (start) {}
    const RollGestureKind& kind() const noexcept override { return timeRangeKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;

private:
    static void selectTheRange (const RollContext& context);

    Start s;
    bool clickPending = true;
};

/** A loop flag dragged along the ruler: the start flag stays at least a beat before the loop's
    (or song's) end; the end flag stays at least a beat after the start, never before beat 1 nor
    past the grid's right edge, and switches looping on. Both snap unless Alt and scroll the view
    at the grid's edges. A press that never moves 4 px is a click, which moves nothing: on the
    end flag it switches looping the other way from the press (or, on the make-a-loop flag of a
    roll without a loop, makes a loop to the last bar). */
class LoopFlagGesture : public RollGesture
{
public:
    enum class Flag
    {
        start,
        end
    };
    struct Start
    {
        Flag flag = Flag::end;
        juce::Point<float> pressPoint;
        /** The press took the make-a-loop flag (no markers, looping off). */
        bool makeLoop = false;
        /** Looping was off at the press. */
        bool offAtPress = true;
    };
    explicit LoopFlagGesture (const Start& start) : s (start) {}
    const RollGestureKind& kind() const noexcept override { return loopFlagDragKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;

private:
    Start s;
    bool moved = false;
};

/** An edge of the trigger setup's selected cue dragged along the ruler (0 start, 1 end, 2 loop
    back); every step is written to the processor and published for the audio thread. */
class TriggerCueEdgeGesture : public RollGesture
{
public:
    explicit TriggerCueEdgeGesture (int edgeKind) : edge (edgeKind) {}
    const RollGestureKind& kind() const noexcept override { return triggerCueDragKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext&) override {}

private:
    int edge;
};

/** Moves an edge of a cue to `beat`: the start never before 0 (an end keeps a beat after it), an
    end at least a beat after the start, a loop-back point a quarter beat after the start and not
    past the cue's end (or `songEnd` for a cue without one). */
void moveCueEdge (double& start, double& end, double& length, double& loopBack, int edge, double beat, double songEnd);

/** A double-click on the strip above the grid (the navigation bar and the ruler, right of the
    keys) clears an active time range; false (the double-click goes on) anywhere else or with no
    range. */
bool doubleClickClearsTimeRange (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
