#pragma once

#include "pianoroll/gestures/EditingGesture.h"
#include "pianoroll/core/PointSelection.h"
#include "pianoroll/press/PointBoxStart.h"

namespace glimmerkey::pianoroll
{
/** Scaling or moving the selected pitch points by the box round them. */
inline constexpr RollGestureKind pointBoxKind { "pointBox", false, true, false, true };

/** A handle of the point box (0 top-left, clockwise to 7 left) or its body (8) dragged. A handle
    maps every selected point proportionally from the box at the press to the box its moved
    edges make (handle widths and heights scale with it); the body moves them all by the
    pointer's travel, the centre snapped to the time grid unless Alt. The pointer keeps the offset
    it was pressed at from the edge or centre it grabbed, so nothing jumps at the press.
    Unselected points keep their beats; a note grows to hold a point dragged past its ends.
    Every step starts from the points at the press; one undo step. */
class PointBoxGesture final : public EditingGesture
{
public:
    PointBoxGesture (const RollContext& context, int handle, const RollPress& press);

    const RollGestureKind& kind() const noexcept override { return pointBoxKind; }
    /** False when no selected point belongs to a note (nothing to drag). */
    bool hasPoints() const noexcept { return ! start.isEmpty(); }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    int handle;
    PointBoxStart start;
    PointSelection pressPoints;
    double grabBeat = 0.0, grabPitch = 0.0;
};
} // namespace glimmerkey::pianoroll
