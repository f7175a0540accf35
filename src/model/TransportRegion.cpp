/*
 * Publishes five separate atomics as one snapshot. Both setters store through write(), which moves
 * the counter on by two in all. read() trusts a copy from written() only if the counter was even
 * and unchanged around it, and otherwise falls back to lastGood.
 */
#include "model/TransportRegion.h"

namespace glimmerkey::model
{
template <typename Store>
void TransportRegion::write (Store&& store) noexcept
{
    // Load then store is enough with a single writer; two could take the same s and hide each
    // other's change.
    const int s = transportSequence.load();
    transportSequence.store (s + 1); // odd: a write is in progress
    store();
    transportSequence.store (s + 2);
}

TransportRegion::TransportRegion (double rangeStart, double rangeEnd) noexcept
    : playbackRangeStart (rangeStart), playbackRangeEnd (rangeEnd)
{
    // Seeds the fallback, so a first read() that fails every try still returns this range.
    lastGood.playbackRangeStart = rangeStart;
    lastGood.playbackRangeEnd = rangeEnd;
}

TransportRegion::Values TransportRegion::written() const noexcept
{
    Values v;
    v.playbackRangeStart = playbackRangeStart.load();
    v.playbackRangeEnd = playbackRangeEnd.load();
    v.cycleOn = cycleOn.load();
    v.cycleStart = cycleStart.load();
    v.cycleEnd = cycleEnd.load();
    return v;
}

void TransportRegion::setCycleRegion (bool on, double start, double end) noexcept
{
    if (on == cycleOn.load() && start == cycleStart.load() && end == cycleEnd.load())
        return;

    write ([&]
           {
               cycleOn.store (on);
               cycleStart.store (start);
               cycleEnd.store (end);
           });
}

void TransportRegion::setPlaybackRange (double start, double end) noexcept
{
    if (start == playbackRangeStart.load() && end == playbackRangeEnd.load())
        return;

    write ([&]
           {
               playbackRangeStart.store (start);
               playbackRangeEnd.store (end);
           });
}

TransportRegion::Values TransportRegion::read() noexcept
{
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const int before = transportSequence.load();
        if ((before & 1) != 0)
            continue;

        const auto v = written();
        // A write during the copy may have mixed old and new fields: if before was 4, the counter
        // is now 5 or more.
        if (transportSequence.load() == before)
        {
            lastGood = v;
            return v;
        }
    }
    return lastGood;
}
} // namespace glimmerkey::model
