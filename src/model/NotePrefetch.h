#pragma once

#include "model/NoteData.h"

namespace glimmerkey::model
{

/** Asks for the heap blocks a copy or compare of the note reads first (its curves and its chop's
    cuts) a little ahead of it: a pass over thousands of notes otherwise waits on each in turn. */
template <bool forWriting = false>
inline void prefetchNoteCurves (const NoteData& n) noexcept
{
    for (const void* block : { (const void*) n.pitchPoints.data(), (const void*) n.pressurePoints.data(),
                               (const void*) n.slidePoints.data(), (const void*) n.panPoints.data(),
                               (const void*) n.chop.sliceTimes.data() })
        if (block != nullptr)
            __builtin_prefetch (block, forWriting ? 1 : 0);
}

} // namespace glimmerkey::model
