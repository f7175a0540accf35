#pragma once

#include "pianoroll/gestures/EditingGesture.h"

namespace glimmerkey::pianoroll
{
/** Placing the note a pencil press just made. */
inline constexpr RollGestureKind newNoteDragKind { "newNoteDrag", false, true, true };

/** The note a pencil press on empty grid makes, made at the press inside the gesture's one undo
    step. The drag places it under the pointer (snapped unless Alt, fine pitch with Ctrl); a
    Shift drag sets its length instead, and the release then remembers that length for the next
    new note. */
class NewNoteGesture final : public EditingGesture
{
public:
    /** Where the note goes: its pitch on the pitch grid (the note number is its nearest whole
        pitch, the rest its micro pitch on a divided-octave grid) and its start and length. */
    struct Placement
    {
        double pitch = 60.0;
        double startBeat = 0.0;
        double lengthBeats = 1.0;
    };

    NewNoteGesture (const RollContext& context, const Placement& placement);

    const RollGestureKind& kind() const noexcept override { return newNoteDragKind; }
    /** The note the press made (-1 when the roll shows no sequence). */
    int noteId() const noexcept { return id; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    int id = -1;
    bool lengthChanged = false;
    /** Fine pitch already put into the note's curve by a Ctrl drag. */
    double fineApplied = 0.0;
};
} // namespace glimmerkey::pianoroll
