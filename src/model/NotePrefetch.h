#pragma once

#include "model/NoteData.h"

#include <cstddef>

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

/** Asks for the whole of the note's pitch curve, line by line, ahead of a pass that reads every
    point (a curve of a dozen points spans about ten cache lines, and the first alone would leave
    the pass waiting on the rest). */
inline void prefetchPitchCurve (const NoteData& n) noexcept
{
    const auto* bytes = reinterpret_cast<const char*> (n.pitchPoints.data());
    const std::size_t size = n.pitchPoints.size() * sizeof (PitchPoint);
    for (std::size_t offset = 0; offset < size; offset += 64)
        __builtin_prefetch (bytes + offset);
}

} // namespace glimmerkey::model
