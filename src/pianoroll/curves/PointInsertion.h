#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;

namespace curvePoints
{
/** Adds the pitch point (t, offset) to a note's curve as one undo step. A note without a curve
    first gets a point at its start and, after the new one, an automatic end point holding the new
    pitch to the note's end. The note's LFOs are re-anchored; the roll syncs and repaints. */
void insertPitchPointAt (const RollContext& context, int noteId, double t, double offset);
} // namespace curvePoints
} // namespace glimmerkey::pianoroll
