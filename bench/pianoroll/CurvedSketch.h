#pragma once

#include "model/NoteSequence.h"

#include <cmath>

namespace glimmerkey::bench
{
/** `count` notes a quarter beat apart, each `lengthBeats` long with 16 pitch points: a sketch
    after some curve work. */
inline model::NoteSequence::NoteList curvedNotes (int count, double lengthBeats = 1.0)
{
    model::NoteSequence::NoteList notes;
    notes.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = 36 + i % 60;
        n.startBeat = i * 0.25;
        n.lengthBeats = lengthBeats;
        for (int p = 0; p < 16; ++p)
        {
            model::PitchPoint point;
            point.time = p / 15.0;
            point.pitch = std::sin (p * 0.4);
            n.pitchPoints.push_back (point);
        }
        notes.push_back (std::move (n));
    }
    return notes;
}
} // namespace glimmerkey::bench
