#pragma once

#include "pianoroll/gestures/EditingGesture.h"

#include <map>
#include <set>

namespace glimmerkey::pianoroll
{
/** Dragging a note's start or end edge. */
inline constexpr RollGestureKind noteResizeKind { "noteResize", true, true };

/** Drags the start or the end edge of a note, and the same edge of every other note in `resized`
    by the same amount. The start edge keeps each note's end and stops 1/64 beat before it; the
    end edge keeps each start. No note gets shorter than 1/64 beat or starts before beat 0. The
    release makes the grabbed note's length the length of the next new note. */
class NoteResizeGesture final : public EditingGesture
{
public:
    NoteResizeGesture (const RollContext& context, int grabbedId, bool fromStart, const std::set<int>& resized,
                       const RollPress& press);

    const RollGestureKind& kind() const noexcept override { return noteResizeKind; }

private:
    struct Origin
    {
        double start = 0.0, length = 0.25;
    };

    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;

    int grabbedId;
    bool fromStart;
    double grabOffset = 0.0;
    std::map<int, Origin> origins;
};
} // namespace glimmerkey::pianoroll
