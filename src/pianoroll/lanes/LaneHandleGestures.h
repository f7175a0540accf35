#pragma once

#include "pianoroll/gestures/EditingGesture.h"
#include "pianoroll/core/RollGestureKind.h"

#include "model/CurvePoints.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace glimmerkey::pianoroll
{
inline constexpr RollGestureKind laneHandleDragKind { "laneHandleDrag", false, true, true };
inline constexpr RollGestureKind laneSegmentBendKind { "laneSegmentBend", false, true, true };

/** Where a lane point and its handles lie on screen. Owner is a note (curve kind 0..2, handle
    widths in fractions of the note) or a CC lane (curve kind -1, widths in beats). */
struct LanePointPlace
{
    juce::Point<float> point, in, out;
    bool hasIn = false, hasOut = false;
};

/** The owner's points as the roll's copy holds them; empty when the owner is gone. */
std::vector<model::AutomationPoint> lanePointsOf (const RollContext& context, int owner, int curveKind);
/** The screen place of point `index` of those points. */
LanePointPlace lanePointPlace (const RollContext& context, int owner, int curveKind, const model::AutomationPoint& point);

/** The handle of the owner's selected points that a press grabs (handlePick: within 10 px, the
    one whose point lies beyond it from the press, then the nearer). None when a point of the owner
    lies within 7 px: that press is the point's. First: point index, second: true for the in
    handle. */
std::optional<std::pair<int, bool>> laneHandleAt (const RollContext& context, int owner, int curveKind, juce::Point<float> at);

/** Drags one bezier handle of a lane point (or pulls new ones out of a point without any, the
    side decided once the pointer is 8 px away). Joined handles mirror each other; Alt at the press
    breaks them; Shift locks the drag to its main axis; heights stay inside 0..1. Alt and a click
    (no drag) on an existing handle takes that handle away. One undo step. */
class LaneHandleDragGesture final : public EditingGesture
{
public:
    LaneHandleDragGesture (const RollContext& context, int owner, int curveKind, int index, bool inHandle, bool newHandles,
                           bool breakHandles, const RollPress& press);
    const RollGestureKind& kind() const noexcept override { return laneHandleDragKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    int owner, curveKind, index;
    bool isIn, undecided, breakHandles;
    juce::Point<float> pressAt;
};

/** Bends the segment from point `first` to the next by aiming their facing handles at the
    pointer; both points become broken at the press. A click (no drag) straightens the segment
    instead: its facing handles go. One undo step. */
class LaneSegmentBendGesture final : public EditingGesture
{
public:
    LaneSegmentBendGesture (const RollContext& context, int owner, int curveKind, int first, const RollPress& press);
    const RollGestureKind& kind() const noexcept override { return laneSegmentBendKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    int owner, curveKind, first;
    juce::Point<float> pressAt;
    /** The two points' broken flags before the press made them independent. */
    bool firstWasBroken = false, secondWasBroken = false;
};

/** Writes the owner's points (a note curve or a CC lane) and refreshes the roll's copy. */
void writeLanePoints (const RollContext& context, model::NoteSequence& sequence, int owner, int curveKind,
                      const std::vector<model::AutomationPoint>& points);
} // namespace glimmerkey::pianoroll
