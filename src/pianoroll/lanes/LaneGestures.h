#pragma once

#include "pianoroll/gestures/EditingGesture.h"
#include "pianoroll/core/RollGestureKind.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
inline constexpr RollGestureKind velocityPaintKind { "velocityPaint", false, false };
inline constexpr RollGestureKind lanePointDragKind { "lanePointDrag", false, true };
inline constexpr RollGestureKind ccPointDragKind { "ccPointDrag", false, true };
inline constexpr RollGestureKind expressionPanelResizeKind { "expressionPanelResize", false, false };

/** The velocity stem nearest to x within 10 px (selected notes win a tie), of the selected notes
    only while there is a selection, never of a ghost note; -1 when none. */
int velocityStemAt (const RollContext& context, float x);
/** The velocity dot (a stem's head, at the strike or, in Release mode, the release velocity)
    under the point in the lane: the selection's dots first (12 x 16 px), then every note's (8 x 12
    px), where of unselected notes starting on one beat only the first counts; never a ghost's or
    one outside the grid's width; -1 when none. */
int velocityDotAt (const RollContext& context, float px, float py);

/** Paints velocities: the stem under the pointer takes the velocity of the pointer's height, so
    one stroke sets several stems. One undo step for the stroke. */
class VelocityPaintGesture final : public EditingGesture
{
public:
    VelocityPaintGesture (const RollContext& context, const RollPress& press);
    const RollGestureKind& kind() const noexcept override { return velocityPaintKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool paintAt (const RollContext& context, const RollPress& press, bool atPress = false);
};

/** Drags one point of a note's pressure, slide or pan curve (kind 0..2), optionally one it creates
    at the press first - then in every selected note at the same place along it, and those points
    follow the drag; the whole press is one undo step. */
class LanePointDragGesture final : public EditingGesture
{
public:
    /** Creates a point at the press when `index` is negative. */
    LanePointDragGesture (const RollContext& context, int noteId, int curveKind, int index, const RollPress& press);
    const RollGestureKind& kind() const noexcept override { return lanePointDragKind; }
    int pointIndex() const noexcept { return index; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    int noteId, curveKind, index;
    /** The points a new point gave the other selected notes: they follow the drag. */
    std::vector<std::pair<int, int>> linkedPoints;
};

/** Drags one point of a CC lane, optionally one it creates at the press; one undo step. */
class CcPointDragGesture final : public EditingGesture
{
public:
    CcPointDragGesture (const RollContext& context, int laneId, int index, const RollPress& press);
    const RollGestureKind& kind() const noexcept override { return ccPointDragKind; }
    int pointIndex() const noexcept { return index; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    int laneId, index;
};

/** Resizes the expression panel by its top edge (no model edit). */
class ExpressionPanelResizeGesture final : public RollGesture
{
public:
    ExpressionPanelResizeGesture (int pressY, int startHeight) : pressY (pressY), startHeight (startHeight) {}
    const RollGestureKind& kind() const noexcept override { return expressionPanelResizeKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;

private:
    int pressY, startHeight;
};

/** The LFOs riding on a lane just edited follow it: the CC lane `owner` (curve kind -1) or the
    expression curve of note `owner`. `throttled` (a drag step) refits at most every 16 ms. */
void refitLaneLfos (const RollContext& context, int owner, int curveKind, bool throttled);

/** Snaps a new lane value to the lane's step when expression snapping is on and Alt is not held. */
double snappedLaneValue (const RollContext& context, double value, bool alt);
} // namespace glimmerkey::pianoroll
