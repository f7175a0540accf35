/*
 * Runs a loop body over frame ranges and counts the visits to each frame, with atomic counters
 * because ranges may run at the same time.
 */
#include "instruments/synth/ParallelFrames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using glimmerkey::instruments::ParallelFrames;

TEST (ParallelFrames, CoversEveryFrameExactlyOnceInContiguousRanges)
{
    for (const int count : { 0, 1, 2, 3, 5, 64, 257 })
    {
        SCOPED_TRACE (count);
        std::vector<std::atomic<int>> visits ((size_t) count);
        std::atomic<int> badRanges { 0 };
        ParallelFrames::run (count, [&] (int begin, int end) {
            // Ranges are half-open and never empty, so a count of 0 must not call the body.
            if (begin < 0 || end > count || begin >= end)
                ++badRanges;
            for (int f = begin; f < end; ++f)
                ++visits[(size_t) f];
        });
        EXPECT_EQ (badRanges.load(), 0);
        for (int f = 0; f < count; ++f)
            EXPECT_EQ (visits[(size_t) f].load(), 1) << "frame " << f;
    }
}
