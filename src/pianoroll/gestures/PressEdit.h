#pragma once

#include "model/CurvePoints.h"

#include <memory>
#include <vector>

namespace glimmerkey::model
{
class EditTransaction;
class NoteSequence;
} // namespace glimmerkey::model

namespace glimmerkey::pianoroll
{
struct RollContext;

/** An edit a grid press makes before the gesture that serves it exists: the Add Pitch Points
    modifier gives a note without a curve a flat two-point one, so that the curve presses after it
    can bend or point it. The edit opens the press's transaction; the editing gesture the press
    then starts takes that transaction over, so the edit and the gesture are one undo step and a
    cancel takes both back. A provisional curve the gesture never used is put back before the
    commit, so a press that changed nothing else records nothing. */
namespace pressEdit
{
/** A new grid press: forgets what an earlier press left (its gesture has ended). */
void pressStarts (const RollContext& context);
/** The press's transaction, opened on first use; null when the roll shows no sequence. */
model::NoteSequence* open (const RollContext& context);
/** Replaces a note's pitch curve inside the press's transaction, provisionally: when the note's
    curve is still `provisional` as the transaction commits, `before` is put back. */
bool setProvisionalCurve (const RollContext& context, int noteId, const std::vector<model::PitchPoint>& provisional);
/** The note this press gave a provisional curve (-1 none). */
int provisionalNote (const RollContext& context) noexcept;

/** For an editing gesture made during the press: the press's open transaction (null: none). */
std::unique_ptr<model::EditTransaction> adopt (const RollContext& context);
/** Before `transaction` commits: puts back a provisional curve of the press that nothing used. */
void beforeCommit (const RollContext& context, model::NoteSequence& sequence, const model::EditTransaction* transaction);
/** `transaction` was cancelled or committed: the press's record of it goes. */
void closed (const RollContext& context, const model::EditTransaction* transaction) noexcept;
/** The end of the press: a transaction no editing gesture took is committed (without an unused
    provisional curve), so whatever else the press edited inside it is one undo step. */
void pressEnds (const RollContext& context);
} // namespace pressEdit
} // namespace glimmerkey::pianoroll
