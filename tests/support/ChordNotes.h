#pragma once

#include "model/NoteData.h"

#include <vector>

namespace glimmerkey::test
{
/** Four-voice chords, two a beat, with a three-point curve on every other note (none when
    `withCurves` is off): the large selection the tuning benchmarks and tests retune. Ids run
    from 1. */
inline std::vector<model::NoteData> chordNotes (int count, bool withCurves = true)
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < count; ++i)
    {
        model::NoteData note;
        note.id = i + 1;
        note.noteNumber = 48 + (i * 7) % 36;
        note.startBeat = (i / 4) * 0.5;
        note.lengthBeats = 1.0;
        if (withCurves && i % 2 == 1)
            for (const double t : { 0.0, 0.5, 1.0 })
            {
                model::PitchPoint p;
                p.time = t;
                p.pitch = t * 2.1;
                note.pitchPoints.push_back (p);
            }
        notes.push_back (note);
    }
    return notes;
}
} // namespace glimmerkey::test
