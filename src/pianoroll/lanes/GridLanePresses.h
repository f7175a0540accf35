#pragma once

#include "pianoroll/gestures/EditingGesture.h"
#include "pianoroll/core/RollGestureKind.h"

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

inline constexpr RollGestureKind gridLanePointDragKind { "gridLanePointDrag", false, true };
inline constexpr RollGestureKind gridLaneEraseKind { "gridLaneErase", false, false };

/** A plain Pencil press in the grid while a pressure, slide or pan lane is edited there: a point
    of the primary note's curve starts its drag (and sounds the note with its expression at the
    point), a press in the primary note's lane band adds a point and drags it, a press on another
    note makes it the primary note, and a press on nothing says how to get back to placing notes.
    Always true: in that lane the Pencil edits nothing else. */
bool pressGridLanes (const RollContext& context, const RollPress& press);

/** A right press in the grid while a pressure, slide or pan lane is edited there: the lane point
    under it goes (never a curve's first point) and the right-drag that follows erases every such
    point it passes. False when no lane is in edit. */
bool rightPressGridLanes (const RollContext& context, const RollPress& press);

/** The right-drag eraser of the lane in edit: one undo step for the stroke. */
class GridLaneEraseGesture final : public EditingGesture
{
public:
    GridLaneEraseGesture (const RollContext& context, int curveKind, const RollPress& press);
    const RollGestureKind& kind() const noexcept override { return gridLaneEraseKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool eraseAt (const RollContext& context, const RollPress& press);

    int curveKind;
};

/** Drags one point of a note's expression curve in the grid: its time follows the pointer along
    the note (snapped unless Alt), kept inside its neighbours, and its value the height above the
    lane's baseline. The press (a point it added included) and the drag are one undo step. */
class GridLanePointDragGesture final : public EditingGesture
{
public:
    GridLanePointDragGesture (const RollContext& context, int noteId, int curveKind, int index);
    const RollGestureKind& kind() const noexcept override { return gridLanePointDragKind; }
    int pointIndex() const noexcept { return index; }
    void setPointIndex (int newIndex) noexcept { index = newIndex; }
    /** After the press added the point: shows it at once. */
    void showAddedPoint (const RollContext& context) { publishNow (context); }
    model::NoteSequence* editedSequence() const noexcept { return sequence(); }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    int noteId, curveKind, index;
};
} // namespace glimmerkey::pianoroll
