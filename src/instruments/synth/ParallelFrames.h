#pragma once

#include <functional>

namespace glimmerkey::instruments
{
/** Splits the frames of a table build over a few short-lived worker threads and the calling one,
    so building a 64-frame table takes a fraction of its single-thread time where cores stand idle
    (on a busy machine the calling thread does it all). Off the audio thread only: it starts threads
    and allocates.

    Frames are handed out in contiguous ranges; the work on one range must not touch another's
    frames. If a thread cannot be started, its range runs on the calling thread instead. */
class ParallelFrames
{
public:
    /** Most threads one build uses, the calling one included: tables are built one at a time, and
        more would take cores from the host for little gain on 64 frames. */
    static constexpr int maxThreads = 4;

    /** Calls `work (begin, end)` for ranges that together cover 0..count-1 exactly once, and
        returns when all are done. */
    static void run (int count, const std::function<void (int begin, int end)>& work);
};
} // namespace glimmerkey::instruments
