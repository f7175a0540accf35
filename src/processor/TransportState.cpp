/*
 * Shares the time signature, playback range and cycle region between threads without a lock, and
 * holds the arithmetic for loop positions and bend ranges. The ranges span several atomics, so
 * each writer makes writeCounter odd before its stores and even after them. readTransportRange
 * accepts a copy only if the counter was even and did not move meanwhile.
 */
#include "processor/TransportState.h"

#include <cmath>

namespace glimmerkey::processor
{

void TransportState::setTimeSignature (int numerator, int denominator) noexcept
{
    // One atomic holds both numbers, so a reader cannot pair a new numerator with an old
    // denominator. 6/8 is stored as 6 x 65536 + 8 = 393224.
    packedTimeSignature.store ((int32_t) (((uint32_t) numerator & 0xFFFF) << 16) | (denominator & 0xFFFF));
}

std::pair<int, int> TransportState::timeSignature() const noexcept
{
    const auto packed = (uint32_t) packedTimeSignature.load();
    return { (int) (packed >> 16), (int) (packed & 0xFFFF) };
}

void TransportState::setPlaybackRange (double start, double end) noexcept
{
    // An unchanged range leaves the counter alone and costs the reader no retry.
    if (start == rangeStart.load (std::memory_order_relaxed) && end == rangeEnd.load (std::memory_order_relaxed))
        return;
    writeCounter.fetch_add (1);
    rangeStart.store (start, std::memory_order_relaxed);
    rangeEnd.store (end, std::memory_order_relaxed);
    writeCounter.fetch_add (1);
}

void TransportState::setCycleRegion (bool on, double start, double end) noexcept
{
    writeCounter.fetch_add (1);
    cycleOn.store (on, std::memory_order_relaxed);
    cycleStart.store (start, std::memory_order_relaxed);
    cycleEnd.store (end, std::memory_order_relaxed);
    writeCounter.fetch_add (1);
}

TransportRange TransportState::writtenRange() const noexcept
{
    TransportRange r;
    r.start = rangeStart.load (std::memory_order_relaxed);
    r.end = rangeEnd.load (std::memory_order_relaxed);
    r.cycleOn = cycleOn.load (std::memory_order_relaxed);
    r.cycleStart = cycleStart.load (std::memory_order_relaxed);
    r.cycleEnd = cycleEnd.load (std::memory_order_relaxed);
    return r;
}

TransportRange TransportState::readTransportRange() noexcept
{
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const auto before = writeCounter.load();
        // An odd count means a write is under way; the wait uses up one of the four attempts.
        if ((before & 1u) != 0)
            continue;
        const auto r = writtenRange();
        std::atomic_thread_fence (std::memory_order_acquire);
        if (writeCounter.load() == before)
        {
            readerCopy = r;
            break;
        }
    }
    // After four failed attempts this is still the last consistent range, so the reader never
    // waits on a writer.
    return readerCopy;
}

double TransportState::loopBeat (double beat, double offset, double loopEnd, double loopStart) noexcept
{
    if (loopEnd <= 1e-6 || beat < loopEnd)
        return beat + offset;
    // A loop without length would make fmod divide by zero, so the position wraps over 0 to
    // loopEnd instead.
    if (loopEnd - loopStart <= 1e-6)
        return std::fmod (beat - loopEnd, loopEnd) + offset;
    // With a loop from 4 to 8 and no offset, beat 8 gives 4 and beat 13 gives 5.
    return std::fmod (beat - loopEnd, loopEnd - loopStart) + loopStart + offset;
}

int TransportState::pitchBendRange (int mpeRange, int monoRange, int outputMode, int overrideRange) noexcept
{
    const int range = overrideRange > 0 ? overrideRange : (outputMode == 1 ? monoRange : mpeRange);
    return range > 0 ? range : 48;
}

} // namespace glimmerkey::processor
