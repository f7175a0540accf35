#pragma once

#include "model/NoteData.h"
#include "support/HeldAtStartNotes.h"

#include <vector>

namespace glimmerkey::testsupport
{
/** `count` notes held at beat 0 as a move of every note past the sketch's start leaves them (one
    length each, their curves ramping in), with an identical copy laid on every tenth: stacked
    copies to find in a pile whose search grows with the square of its notes. Ids from 1. */
inline std::vector<model::NoteData> pileWithCopies (int count)
{
    auto notes = pileHeldAtStart (count);
    for (int i = 0; i < count; i += 10)
    {
        auto copy = notes[(size_t) i];
        copy.id = (int) notes.size() + 1;
        notes.push_back (copy);
    }
    return notes;
}
} // namespace glimmerkey::testsupport
