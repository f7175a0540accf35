#pragma once

#include "model/NoteData.h"

#include <utility>
#include <vector>

namespace glimmerkey::test
{
/** A note record with these values (and the defaults elsewhere), as a sketch's table lists it. */
inline model::NoteData noteOf (int key, double start, double length, std::vector<model::PitchPoint> points = {})
{
    model::NoteData n;
    n.noteNumber = key;
    n.startBeat = start;
    n.lengthBeats = length;
    n.pitchPoints = std::move (points);
    return n;
}
} // namespace glimmerkey::test
