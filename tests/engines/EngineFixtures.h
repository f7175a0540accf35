/*
 * Builders for curve points and notes used by the engine tests; noteAt leaves the fields it has no
 * argument for at NoteData's own defaults.
 */
#pragma once

#include "model/NoteData.h"

namespace glimmerkey::fixtures
{
inline model::PitchPoint pp (double t, double v, double inX = 0, double inY = 0, double outX = 0, double outY = 0)
{
    return { t, v, inX, inY, outX, outY, false, false };
}

inline model::NoteData noteAt (double start, double length, int number = 60, int velocity = 100)
{
    model::NoteData n;
    n.startBeat = start;
    n.lengthBeats = length;
    n.noteNumber = number;
    n.velocity = velocity;
    return n;
}
} // namespace glimmerkey::fixtures
