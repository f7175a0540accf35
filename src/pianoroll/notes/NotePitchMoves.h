#pragma once

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
class RollGeometry;
class PitchGrid;

/** How a dragged note's pitch follows the pointer: by semitones, by rows of a folded keyboard,
    or by steps of an equal division of the octave. */
namespace notePitchMoves
{
/** A note number moved by `semitones`, or, when `rows` is not 0 and the rows are folded, by that
    many rows of the folded keyboard (up for positive rows); clamped to 0..127 and put on the
    highlighted scale when it locks. */
int movedNoteNumber (const RollGeometry& geometry, const PitchGrid& grid, int noteNumber, int semitones, int rows);

/** A note placed at `pitch` snapped to the pitch grid: its number the nearest whole pitch (halves
    away from zero, held to 0..127), its micro pitch the rest, its start `startBeat`. */
void moveNoteToPitch (model::NoteSequence& sequence, const PitchGrid& grid, int noteId, double pitch, double startBeat);
} // namespace notePitchMoves
} // namespace glimmerkey::pianoroll
