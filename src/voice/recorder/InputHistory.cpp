/*
 * Stores samples in two rings, each with an index naming the slot to fill next, so the newest
 * sample lies just before it. Writers publish the index with a release store after the samples,
 * and the copies load it with acquire and count back from there.
 */
#include "voice/recorder/InputHistory.h"

#include <algorithm>

namespace glimmerkey::voice
{
namespace
{
// Returns the next index. In a ring of 48000, two samples written from 47999 go to slots 47999 and
// 0, and the result is 1. A block longer than the ring overwrites its own beginning.
int writeRing (std::vector<float>& ring, int write, const float* samples, int count) noexcept
{
    const int size = (int) ring.size();
    for (int i = 0; i < count; ++i)
    {
        ring[(size_t) write] = samples[i];
        write = write + 1 == size ? 0 : write + 1;
    }
    return write;
}
} // namespace

InputHistory::InputHistory() : oneSecond ((size_t) oneSecondSize, 0.0f), recent ((size_t) recentSize, 0.0f) {}

void InputHistory::writeOneSecond (const float* samples, int count) noexcept
{
    oneSecondWrite.store (writeRing (oneSecond, oneSecondWrite.load (std::memory_order_relaxed), samples, count),
                          std::memory_order_release);
}

void InputHistory::writeRecent (const float* samples, int count) noexcept
{
    recentWrite.store (writeRing (recent, recentWrite.load (std::memory_order_relaxed), samples, count),
                       std::memory_order_release);
}

void InputHistory::copyLastHalfSecond (std::vector<float>& out) const
{
    constexpr int half = oneSecondSize / 2;
    out.resize ((size_t) half);
    const int write = oneSecondWrite.load (std::memory_order_acquire);
    // Adding the size keeps the remainder's operand from going negative: with write at 100, the
    // copy starts at 24100.
    for (int i = 0; i < half; ++i)
        out[(size_t) i] = oneSecond[(size_t) ((write - half + i + oneSecondSize) % oneSecondSize)];
}

void InputHistory::copyRecent (std::vector<float>& out, int count) const
{
    // The output has its full length before the range check, so a count beyond the ring yields
    // that many zeros.
    out.assign ((size_t) std::max (0, count), 0.0f);
    if (count <= 0 || count > recentSize)
        return;
    const int write = recentWrite.load (std::memory_order_acquire);
    const int start = (write - count + recentSize) % recentSize;
    for (int i = 0; i < count; ++i)
        out[(size_t) i] = recent[(size_t) ((start + i) % recentSize)];
}

void InputHistory::refillRecent (const float* samples, int count) noexcept
{
    count = std::min (count, recentSize);
    // The newest sample sits just before index 0, where the next write goes.
    for (int i = 0; i < count; ++i)
        recent[(size_t) (recentSize - count + i)] = samples[i];
    // From index 0, copyRecent counts back across the end: three samples start at slot 65533.
    recentWrite.store (0, std::memory_order_release);
}
} // namespace glimmerkey::voice
