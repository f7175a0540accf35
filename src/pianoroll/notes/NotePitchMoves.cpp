/*
 * Works out the pitch a dragged note lands on, from semitones, folded rows or the pitch grid's
 * divisions.
 */
#include "pianoroll/notes/NotePitchMoves.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollGeometry.h"

#include <cmath>

namespace glimmerkey::pianoroll::notePitchMoves
{
int movedNoteNumber (const RollGeometry& g, const PitchGrid& grid, int noteNumber, int semitones, int rows)
{
    int moved = noteNumber + semitones;
    if (rows != 0 && g.isFolded())
    {
        const auto& folded = g.foldedRows();
        // Row positions grow downwards, so moving up subtracts rows.
        const int row = (int) std::lround (g.pitchToRowPosition (noteNumber)) - rows;
        // Past either end of the folded rows each further row counts as one semitone: row -2 gives
        // the top row's pitch plus 2.
        if (row < 0)
            moved = folded.pitchOfRow (0) - row;
        else if (row >= folded.size())
            moved = folded.pitchOfRow (folded.size() - 1) - (row - folded.size() + 1);
        else
            moved = folded.pitchOfRow (row);
    }
    return grid.snapToScale (juce::jlimit (0, 127, moved));
}

void moveNoteToPitch (model::NoteSequence& sequence, const PitchGrid& grid, int noteId, double pitch, double startBeat)
{
    const double snapped = grid.snapToDivision (pitch);
    const int number = juce::jlimit (0, 127, (int) std::lround (snapped));
    sequence.moveNote (noteId, number, startBeat);
    // A snapped pitch of 60.4 gives number 60 and micro pitch 0.4.
    sequence.setMicroPitch (noteId, snapped - number);
}
} // namespace glimmerkey::pianoroll::notePitchMoves
