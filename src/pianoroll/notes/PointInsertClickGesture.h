#pragma once

#include "pianoroll/gestures/EditingGesture.h"
#include "pianoroll/notes/PendingPointInsert.h"

namespace glimmerkey::pianoroll
{
/** A press on a note with the Add Pitch Points modifier held, waiting for its release. */
inline constexpr RollGestureKind pointInsertClickKind { "pointInsertClick" };

/** The Pencil's press on a note with the Add Pitch Points modifier (Alt by default): nothing
    moves while the button is down, and a release that stays within 4 px of the press adds a
    pitch point where the press was, as one undo step. A drag makes nothing. */
class PointInsertClickGesture final : public EditingGesture
{
public:
    PointInsertClickGesture (const RollContext& context, int noteId, const RollPress& press)
        : EditingGesture (context), pending (noteId, press)
    {
    }

    const RollGestureKind& kind() const noexcept override { return pointInsertClickKind; }

private:
    bool step (const RollContext&, const RollPress& press) override
    {
        pending.follow (press);
        return false;
    }
    bool finish (const RollContext& context, const RollPress& press) override
    {
        return sequence() != nullptr && pending.release (context, *sequence(), press);
    }

    PendingPointInsert pending;
};
} // namespace glimmerkey::pianoroll
