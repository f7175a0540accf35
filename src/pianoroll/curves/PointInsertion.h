#pragma once

namespace glimmerkey::model
{
class NoteSequence;
struct NoteData;
} // namespace glimmerkey::model

namespace glimmerkey::pianoroll
{
struct RollContext;

namespace curvePoints
{
/** Adds the pitch point (t, offset) to a note's curve as one undo step. A note without a curve
    first gets a point at its start and, after the new one, an automatic end point holding the new
    pitch to the note's end. The note's LFOs are re-anchored; the roll syncs and repaints. */
void insertPitchPointAt (const RollContext& context, int noteId, double t, double offset);

/** The same edit of the curve inside the caller's transaction, without the re-anchoring, sync or
    repaint: the new point's index, -1 when the note is missing. */
int addPitchPoint (model::NoteSequence& sequence, int noteId, double t, double offset);

/** Where on a note (0..1) the pointer at roll x lies, its beat snapped to the grid with `snap`. */
double timeUnderPointer (const RollContext& context, const model::NoteData& note, float x, bool snap);

/** A pitch offset from the note's own pitch moved onto the highlighted scale while the scale lock
    is on over a 12-tone grid; otherwise as it is. */
double offsetOnScale (const RollContext& context, const model::NoteData& note, double offset);
} // namespace curvePoints
} // namespace glimmerkey::pianoroll
