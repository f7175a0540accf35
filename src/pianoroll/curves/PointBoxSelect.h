#pragma once

#include "pianoroll/core/PointSelection.h"
#include "pianoroll/core/RollGesture.h"

namespace glimmerkey::pianoroll
{
/** A rubber band that selects pitch points: the points of every note not ghosted that lie inside
    it (edges included) become the point selection, or join it with Shift. The press corner stays
    on its beat and row while the view scrolls at the edges. Selects only: no undo step. */
class PointBoxSelectGesture final : public RollGesture
{
public:
    PointBoxSelectGesture (const RollContext& context, const RollPress& press);

    const RollGestureKind& kind() const noexcept override;
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;

private:
    void select (const RollContext& context, const RollPress& press);

    double startBeat = 0.0, startRow = 0.0;
    PointSelection pressPoints, pressSegments;
    bool additive = false;
};

/** The right button with the Highlight Select modifier (Ctrl by default) in the grid starts a box
    over pitch points (not while an LFO is open for editing or an expression curve is edited). */
bool pressRightPointBox (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
