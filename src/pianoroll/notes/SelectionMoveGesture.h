#pragma once

#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/gestures/EditingGesture.h"
#include "pianoroll/notes/LanePointCarry.h"

#include <map>

namespace glimmerkey::pianoroll
{
/** Moving a group selection as one block. */
inline constexpr RollGestureKind selectionMoveKind { "selectionMove", true, true, false, true };

/** A Pencil press on a note of a selection made as a group (select-all, a band) moves the whole
    selection by whole grid steps in time (free with Alt) and whole rows in pitch (grid steps on a
    divided-octave grid, stopping where a note would leave 0..127), so notes keep their places
    relative to the grid. With Shift the selection is first copied once the pointer has travelled
    5 px, and the copies move. The release snaps the moved notes, and those they now overlap, to
    the snap tuning. One undo step; Escape puts everything back. The preview voices the press
    sounded follow the move in pitch. */
class SelectionMoveGesture final : public EditingGesture
{
public:
    SelectionMoveGesture (const RollContext& context, const RollPress& press, bool duplicate);

    const RollGestureKind& kind() const noexcept override { return selectionMoveKind; }

private:
    struct Origin
    {
        int noteNumber = 60;
        double start = 0.0, micro = 0.0;
    };

    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;
    bool makeCopies (const RollContext& context);
    void followAudition (const RollContext& context, double semitones);

    float downX, downY;
    double anchorBeat, anchorPitch;
    int anchorRow;
    bool copyPending;
    std::map<int, Origin> origins;
    LanePointCarry lanePoints;
    NoteIdSet pressSelection;
    int pressPrimary = -1;
    /** The shift the held preview voices were last bent by (semitones). */
    double auditionShift = 0.0;
};
} // namespace glimmerkey::pianoroll
