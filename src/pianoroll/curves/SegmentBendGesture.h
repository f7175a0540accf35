#pragma once

#include "pianoroll/gestures/EditingGesture.h"

namespace glimmerkey::pianoroll
{
/** Bending a pitch-curve segment by its middle. */
inline constexpr RollGestureKind segmentBendKind { "segmentBend", false, true };

/** Alt+press on a segment bends it: the two facing handles of its end points both aim at the
    pointer (kept between 5 % and 95 % of the segment in time), so the curve passes near it. The
    press breaks both points' handle pairs, so the outer handles stay as they were. */
class SegmentBendGesture final : public EditingGesture
{
public:
    SegmentBendGesture (const RollContext& context, int noteId, int segment);

    const RollGestureKind& kind() const noexcept override { return segmentBendKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    int noteId, segment;
};
} // namespace glimmerkey::pianoroll
