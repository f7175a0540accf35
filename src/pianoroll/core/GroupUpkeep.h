#pragma once

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
class RollNotes;

/** Smart-copy groups after an edit: groups left with one member are dissolved, and the primary
    note's pitch is moved onto its first pitch point and its curves copied to its group. */
namespace groupUpkeep
{
/** Whether a member of the note's group has curves, LFOs, chop or length other than the note's
    (so that copying to the group would change anything). */
bool groupDiffers (const RollNotes& notes, const model::NoteData& source);

/** Moves the note onto its first point and copies it to its group, each only when that changes
    something; refreshes the copy. */
void rebaseAndPropagate (const RollContext& context, int noteId);

/** A drag event of a gesture whose kind says so: the primary note's smart copies take its curves,
    LFOs and length as the drag has left them, inside the gesture's own undo step. */
void followDuringDrag (const RollContext& context);

/** A rebase asked for during a drag, run once no drag is in progress. */
void runPendingRebase (const RollContext& context);

/** After the model's version moved (and no drag runs): the upkeep, when an edit the history
    recorded moved it (never after an undo, a redo or a preview), then remembering the version its
    own edits left behind, so that they never trigger it again. */
void runAfterModelChange (const RollContext& context);
} // namespace groupUpkeep
} // namespace glimmerkey::pianoroll
