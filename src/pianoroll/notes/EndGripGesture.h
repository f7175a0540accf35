#pragma once

#include "pianoroll/gestures/EditingGesture.h"

namespace glimmerkey::pianoroll
{
/** Drawing the next note out of a bent note's end grip. */
inline constexpr RollGestureKind endGripDragKind { "endGripDrag", false, true };

/** A press on the grip after a selected note's pitch curve, dragged: a new note grows out of the
    note's end, on the row under the pointer and as long as the drag reaches (snapped unless Alt;
    the length of the last note pressed while the pointer is not past the end yet). The new note
    is selected and sounded; the release keeps it as one undo step. A click without a drag makes
    nothing. */
class EndGripGesture final : public EditingGesture
{
public:
    EndGripGesture (const RollContext& context, int noteId, const RollPress& press);

    const RollGestureKind& kind() const noexcept override { return endGripDragKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    int sourceId;
    double sourceEnd = 0.0;
    float pressX = 0.0f, pressY = 0.0f;
    int id = -1;
};
} // namespace glimmerkey::pianoroll
