#pragma once

#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/gestures/EditingGesture.h"
#include "pianoroll/notes/LanePointCarry.h"
#include "pianoroll/notes/PendingPointInsert.h"

#include <map>
#include <vector>

namespace glimmerkey::pianoroll
{
/** Moving notes by their body. */
inline constexpr RollGestureKind noteMoveKind { "noteMove", true, true, false, true };

/** A press on a note's body drags it, and the other selected notes with it, in time and pitch.
    Every step places the notes from where they were at the press plus the pointer's travel, so
    moving back to the press point puts them back. With `duplicate` (a Shift press) the selection
    is first copied once the pointer has travelled 5 px, and the copies move instead. Alt moves
    in free time; Ctrl (or pitch snapping off) moves in fine pitch. With the shown CC lane locked
    to the notes, its points under the moved notes move in time with them. */
class NoteMoveGesture final : public EditingGesture
{
public:
    NoteMoveGesture (const RollContext& context, int grabbedId, const RollPress& press, bool duplicate);
    /** Moves notes that the press has just made inside `adopted` (a linked duplicate), so that
        making them and moving them is one undo step. */
    NoteMoveGesture (const RollContext& context, int grabbedId, const RollPress& press,
                     std::unique_ptr<model::EditTransaction> adopted);

    const RollGestureKind& kind() const noexcept override { return noteMoveKind; }

    /** The press grabbed the segment from point `firstPoint` of the grabbed note's curve: unless
        the press is held still until it grabs the whole note, leaving the 3 px click zone hands
        the drag over to that segment. */
    void grabSegment (int firstPoint) noexcept { segmentFirst = firstPoint; }
    /** The press also adds a pitch point if it stays a click (Alt held, or the Add Pitch Points
        modifier with Shift): the release adds it instead of snapping the moved notes. */
    void armPointInsert (const PendingPointInsert& insert) noexcept { pointInsert = insert; }

private:
    struct Origin
    {
        int noteNumber = 60;
        double start = 0.0, micro = 0.0;
        bool plain = true; ///< no pitch points and no pitch LFOs: a fine move goes into its micro pitch
    };

    bool step (const RollContext& context, const RollPress& press) override;
    /** True when the drag went on as the segment's drag. */
    bool handOverToSegment (const RollContext& context, const RollPress& press);
    void endSegmentHold (const RollContext& context);
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    void takeOrigins (const RollContext& context, const RollPress& press);
    bool makeCopies (const RollContext& context);
    void moveOne (const RollContext& context, int id, const Origin& from, double offset, int semitones, int rows,
                  double pitchDelta, double fine, bool fineMove, bool edoMove, bool curveFine);

    int grabbedId;
    Origin grabbed;
    float anchorX, anchorY;
    double pressBeat, anchorPitch;
    /** Every note that moves, by id, as it was at the press (the copies' once they exist). */
    std::map<int, Origin> origins;
    bool duplicatePending;
    /** Fine pitch already put into each note's curve (a Ctrl move, or a note with a curve). */
    std::map<int, double> curveFineApplied;
    /** The notes left their press rows at some step: plain notes lose their micro pitch. */
    bool changedRow = false;
    NoteIdSet pressSelection;
    int pressPrimary = -1;
    int segmentFirst = -1;
    bool leftClickZone = false;
    PendingPointInsert pointInsert;
    LanePointCarry lanePoints;
};
} // namespace glimmerkey::pianoroll
