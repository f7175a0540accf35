/*
 * Keeps running totals of skipped samples in a ring of entries, which turns a position in analysed
 * samples into one in pushed samples. A new skip extends the newest entry or fills the next slot,
 * and a lookup walks back from the newest entry to one at or before the asked position and adds
 * its total. The walk relies on analysed positions never going down from one skip to the next.
 */
#include "voice/recorder/StreamSkips.h"

#include <algorithm>

namespace glimmerkey::voice
{
void StreamSkips::reset() noexcept
{
    count.store (0, std::memory_order_release);
}

void StreamSkips::skip (int64_t analysed, int64_t skipped) noexcept
{
    if (skipped <= 0)
        return;
    const int n = count.load (std::memory_order_relaxed);
    if (n > 0)
    {
        // Skips at one position (a discarded backlog read in several pieces) share an entry.
        auto& newest = entries[(size_t) ((n - 1) % capacity)];
        const int64_t total = newest.after.load (std::memory_order_relaxed);
        if (newest.analysed.load (std::memory_order_relaxed) == analysed)
        {
            newest.after.store (total + skipped, std::memory_order_release);
            return;
        }
        auto& entry = entries[(size_t) (n % capacity)];
        entry.analysed.store (analysed, std::memory_order_relaxed);
        entry.before.store (total, std::memory_order_relaxed);
        entry.after.store (total + skipped, std::memory_order_relaxed);
    }
    else
    {
        auto& entry = entries[0];
        entry.analysed.store (analysed, std::memory_order_relaxed);
        entry.before.store (0, std::memory_order_relaxed);
        entry.after.store (skipped, std::memory_order_relaxed);
    }
    // Stored last, with release: a reader that acquires the new count also sees the entry's fields
    // filled in.
    count.store (n + 1, std::memory_order_release);
}

int64_t StreamSkips::pushedPosition (int64_t analysed) const noexcept
{
    const int n = count.load (std::memory_order_acquire);
    // The count runs on past the capacity: after 300 skips, entries 44 to 299 are searched.
    const int first = n - std::min (n, capacity);
    for (int i = n - 1; i >= first; --i)
    {
        const auto& entry = entries[(size_t) (i % capacity)];
        if (entry.analysed.load (std::memory_order_relaxed) <= analysed)
            return analysed + entry.after.load (std::memory_order_acquire);
    }
    // Before every kept skip: what came before the oldest one.
    return n > 0 ? analysed + entries[(size_t) (first % capacity)].before.load (std::memory_order_relaxed) : analysed;
}
} // namespace glimmerkey::voice
