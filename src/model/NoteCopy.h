#pragma once

#include "model/NoteData.h"

#include <cstddef>

namespace glimmerkey::model
{

/** Copies that leave room for the chop's slice times to grow. A live chop preview adds a
    slice time at each step, and copies that refill the same note records (the session's result,
    the store's notes, recycled cells) would otherwise move them to a new block of the exact size
    every time. The values copied are the same; only the spare capacity differs. */
inline void makeSliceTimeRoom (NoteData::ChopSettings& target, std::size_t needed)
{
    if (auto& times = target.sliceTimes; times.capacity() < needed)
    {
        times.clear(); // nothing to move: the assignment that follows overwrites them
        times.reserve (2 * needed + 8);
    }
}

inline void assignNoteWithRoom (NoteData& target, const NoteData& source)
{
    if (&target == &source)
        return;
    makeSliceTimeRoom (target.chop, source.chop.sliceTimes.size());
    target = source;
}

inline void assignChopWithRoom (NoteData::ChopSettings& target, const NoteData::ChopSettings& source)
{
    if (&target == &source)
        return;
    makeSliceTimeRoom (target, source.sliceTimes.size());
    target = source;
}

} // namespace glimmerkey::model
