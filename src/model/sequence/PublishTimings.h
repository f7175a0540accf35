#pragma once

#include <atomic>

namespace glimmerkey::model
{
/** What the performance trace reads of a sequence's publications while it is on: how many note
    lists were rebuilt and the longest rebuild this second, and a decaying peak of the time spent
    expanding chopped notes. Written by the sequence's writer, read and reset by the trace on the
    message thread; while switched off a publication only tests the flag. */
struct PublishTimings
{
    struct Second
    {
        int rebuilds = 0;
        float longestRebuildMs = 0.0f;
    };

    std::atomic<bool> enabled { false };
    std::atomic<int> rebuilds { 0 };
    std::atomic<float> longestRebuildMs { 0.0f };
    std::atomic<float> expandPeakMs { 0.0f };

    /** The second's figures, each reset to 0. */
    Second takeSecond() noexcept { return { rebuilds.exchange (0), longestRebuildMs.exchange (0.0f) }; }

    void reset() noexcept
    {
        takeSecond();
        expandPeakMs.store (0.0f);
    }

    /** One rebuild that took `rebuildMs`, of which `expandMs` went on chopped notes. */
    void record (float rebuildMs, float expandMs) noexcept
    {
        rebuilds.fetch_add (1);
        if (rebuildMs > longestRebuildMs.load())
            longestRebuildMs.store (rebuildMs);
        expandPeakMs.store (expandMs > expandPeakMs.load() * 0.995f ? expandMs : expandPeakMs.load() * 0.995f);
    }
};
} // namespace glimmerkey::model
