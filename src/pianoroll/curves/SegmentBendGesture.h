#pragma once

#include "pianoroll/gestures/EditingGesture.h"
#include "pianoroll/notes/PendingPointInsert.h"

namespace glimmerkey::pianoroll
{
/** Bending a pitch-curve segment by its middle. */
inline constexpr RollGestureKind segmentBendKind { "segmentBend", false, true, true };

/** Alt+press on a segment bends it: the two facing handles of its end points both aim at the
    pointer (kept between 5 % and 95 % of the segment in time), so the curve passes near it. The
    press breaks both points' handle pairs, so the outer handles stay as they were.

    On the flat curve the same press just gave a note without one, the press is also a click that
    adds a pitch point: nothing bends until the pointer leaves the 4 px click zone, and a release
    inside it puts the point where the press was. */
class SegmentBendGesture final : public EditingGesture
{
public:
    SegmentBendGesture (const RollContext& context, int noteId, int segment);
    /** The press on a fresh flat curve: a click adds a point, a drag bends. */
    SegmentBendGesture (const RollContext& context, int noteId, int segment, const RollPress& clickPress);

    const RollGestureKind& kind() const noexcept override { return segmentBendKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    void breakHandles();

    int noteId, segment;
    PendingPointInsert click;
    bool handlesBroken = false;
};
} // namespace glimmerkey::pianoroll
