/*
 * Snapshots the feed into the panel's own arrays, then measures how loud the newest samples are.
 */
#include "windows/oscilloscope/ScopeRings.h"

#include <cmath>

namespace glimmerkey::windows
{
void ScopeRings::take (const processor::OscilloscopeReader& feed, bool both) noexcept
{
    counter = (std::int64_t) feed.writtenCount();
    for (size_t i = 0; i < (size_t) size; ++i)
        left[i] = feed.sampleA ((int) i);
    if (both)
        for (size_t i = 0; i < (size_t) size; ++i)
            right[i] = feed.sampleB ((int) i);
    taken = true;

    float loudest = 0.0f;
    // With fewer than 4,096 samples written, k starts below zero; indexOf wraps it into the ring.
    for (std::int64_t k = counter - 4096; k < counter; ++k)
    {
        loudest = std::max (loudest, std::abs (leftAt (k)));
        if (both)
            loudest = std::max (loudest, std::abs (rightAt (k)));
    }
    peak = loudest;
    // One louder tick resets the count to zero.
    quietTicks = peak < 1e-4f ? quietTicks + 1 : 0;
}
} // namespace glimmerkey::windows
