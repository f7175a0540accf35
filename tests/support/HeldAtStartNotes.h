#pragma once

#include "model/NoteData.h"

#include <cmath>
#include <vector>

namespace glimmerkey::testsupport
{
/** The i-th bent note of a sketch (a dozen points over half a beat, on key 40 + i % 48, starting
    at i / 8 beats) as a move left past the sketch's start leaves it: held at beat 0, lengthened to
    keep its end, its curve kept where it sounded and ramping in from its key over the held part.
    A few thousand of them pile on one start with as many lengths. */
inline model::NoteData heldAtStart (int i)
{
    model::NoteData n;
    n.noteNumber = 40 + i % 48;
    n.lengthBeats = 0.5 + 0.125 * i;
    const double heldFor = 0.125 * i, scale = 0.5 / n.lengthBeats;
    for (int k = 0; k < 12; ++k)
        n.pitchPoints.push_back ({ (heldFor + 0.5 * k / 11.0) / n.lengthBeats, std::sin (i * 0.3 + k) * 1.5, -0.02 * scale, 0.0,
                                   0.02 * scale, 0.0, false, false });
    return n;
}

/** The first `count` notes held at beat 0, ids from 1. */
inline std::vector<model::NoteData> pileHeldAtStart (int count)
{
    std::vector<model::NoteData> notes;
    notes.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        notes.push_back (heldAtStart (i));
        notes.back().id = i + 1;
    }
    return notes;
}
} // namespace glimmerkey::testsupport
