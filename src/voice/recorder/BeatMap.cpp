/*
 * Keeps the latest 1024 pairs of beat and sample position in a ring and reads a beat back by
 * linear interpolation. The count grows with each note until a reset. Its release store comes
 * after the entry is written and pairs with the acquire load in beatAt, so a reader that sees the
 * new count also sees that entry.
 */
#include "voice/recorder/BeatMap.h"

#include <algorithm>

namespace glimmerkey::voice
{
void BeatMap::reset() noexcept
{
    count.store (0);
    lastSamples.store (-1);
    last.store (0.0);
}

void BeatMap::note (double beat, int64_t pushedSamples) noexcept
{
    last.store (beat, std::memory_order_relaxed);
    lastSamples.store (pushedSamples, std::memory_order_relaxed);
    const int n = count.load (std::memory_order_relaxed);
    auto& entry = entries[(size_t) (n % capacity)];
    entry.samples.store (pushedSamples, std::memory_order_relaxed);
    entry.beat.store (beat, std::memory_order_relaxed);
    count.store (n + 1, std::memory_order_release);
}

// Beats 4.0 and 4.5 noted at samples 48000 and 60000 give 12000 / 0.5 = 24000 samples per beat.
double BeatMap::newestPace (int n) const noexcept
{
    if (n < 2)
        return 0.0;
    const auto& a = entries[(size_t) ((n - 2) % capacity)];
    const auto& b = entries[(size_t) ((n - 1) % capacity)];
    const double beats = b.beat.load (std::memory_order_relaxed) - a.beat.load (std::memory_order_relaxed);
    const auto samples = (double) (b.samples.load (std::memory_order_relaxed) - a.samples.load (std::memory_order_relaxed));
    return beats > 0.0 && samples > 0.0 ? samples / beats : 0.0;
}

double BeatMap::beatAt (int64_t position, double samplesPerBeat) const noexcept
{
    const int n = count.load (std::memory_order_acquire);
    if (n <= 0)
        return -1.0;
    const int kept = std::min (n, capacity);
    // With n = 1030, first is 6: entries 0 to 5 have been overwritten by 1024 to 1029.
    const int first = n - kept;
    auto at = [this] (int i) -> const Entry& { return entries[(size_t) (i % capacity)]; };

    // The newest entry at or before the position, else the oldest kept one.
    int before = -1;
    // Searching from the newest lets the latest of several entries at one position win.
    for (int i = n - 1; i >= first; --i)
        if (at (i).samples.load (std::memory_order_relaxed) <= position)
        {
            before = i;
            break;
        }
    // The negated test also sends a NaN to the fallback pace.
    if (! (samplesPerBeat > 0.0))
        samplesPerBeat = newestPace (n);
    const auto perSample = samplesPerBeat > 0.0 ? 1.0 / samplesPerBeat : 0.0;
    // The position is older than what the ring keeps, so the beat is projected backwards; without
    // a pace it stays at the oldest beat.
    if (before < 0)
    {
        const auto& oldest = at (first);
        return oldest.beat.load() - (double) (oldest.samples.load() - position) * perSample;
    }
    const auto& a = at (before);
    const int64_t aSamples = a.samples.load (std::memory_order_relaxed);
    const double aBeat = a.beat.load (std::memory_order_relaxed);
    // Between beat 2.0 at sample 1000 and beat 2.1 at sample 1512, position 1256 lies halfway and
    // gives 2.05.
    if (before + 1 < n)
    {
        const auto& b = at (before + 1);
        const int64_t bSamples = b.samples.load (std::memory_order_relaxed);
        const double bBeat = b.beat.load (std::memory_order_relaxed);
        // A jump backwards (a loop) or a standstill: hold the earlier beat's pace.
        if (bSamples > aSamples && bBeat >= aBeat)
            return aBeat + (bBeat - aBeat) * (double) (position - aSamples) / (double) (bSamples - aSamples);
    }
    return aBeat + (double) (position - aSamples) * perSample;
}
} // namespace glimmerkey::voice
