#pragma once

#include "model/NoteData.h"

#include <initializer_list>
#include <utility>

namespace glimmerkey::test
{
/** A note with the given id, key and span, and pitch points given as {time, pitch} pairs. */
inline model::NoteData makeNote (int id, int key, double start, double length,
                                 std::initializer_list<std::pair<double, double>> points = {})
{
    model::NoteData note;
    note.id = id;
    note.noteNumber = key;
    note.startBeat = start;
    note.lengthBeats = length;
    for (const auto& [time, pitch] : points)
    {
        model::PitchPoint p;
        p.time = time;
        p.pitch = pitch;
        note.pitchPoints.push_back (p);
    }
    return note;
}
} // namespace glimmerkey::test
