/*
 * Copies each extracted note in order into a model note, bounding number, length and velocity;
 * centsOffset is not carried over, since the bends already include it.
 */
#include "spectral/extract/ExtractedNotes.h"

#include <algorithm>

namespace glimmerkey::extract
{
std::vector<model::NoteData> extractedNotesToNoteData (const std::vector<ExtractedNote>& notes)
{
    std::vector<model::NoteData> out;
    out.reserve (notes.size());
    for (const auto& e : notes)
    {
        model::NoteData n;
        n.noteNumber = std::clamp ((int) e.noteNumber, 0, 127);
        n.startBeat = e.startBeat;
        n.lengthBeats = std::max (e.lengthBeats, model::NoteData::minimumLength);
        // The floor is 1 because MIDI reads a note-on with velocity 0 as a note-off.
        n.velocity = std::clamp ((int) e.velocity, 1, 127);
        for (const auto& b : e.bends)
        {
            model::PitchPoint p;
            // A fraction of the note's length, 0 to 1, not beats.
            p.time = b.position;
            p.pitch = b.cents / 100.0;
            n.pitchPoints.push_back (p);
        }
        out.push_back (std::move (n));
    }
    return out;
}
} // namespace glimmerkey::extract
