#pragma once

#include <atomic>

namespace glimmerkey::voice
{
/** The last pad a percussive hit fired, for the block path that plays the pad's sample. The
    analysis thread writes it; the audio thread plays the pad when the counter has moved. */
struct PercussiveTriggerEvent
{
    std::atomic<int> counter { 0 };
    std::atomic<int> pad { -1 };
    std::atomic<int> velocity { 100 };
    std::atomic<bool> exclusive { false }; ///< the pad's "Cut self": its own earlier hits stop

    /** Analysis thread: the fields first, the counter last, so a reader that sees the new count
        sees this hit's pad. */
    void publish (int firedPad, int firedVelocity, bool cutSelf) noexcept
    {
        pad.store (firedPad, std::memory_order_relaxed);
        velocity.store (firedVelocity, std::memory_order_relaxed);
        exclusive.store (cutSelf, std::memory_order_relaxed);
        counter.fetch_add (1, std::memory_order_release);
    }
};
} // namespace glimmerkey::voice
