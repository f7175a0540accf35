#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace glimmerkey::voice
{
/** A record that one thread publishes and others read without a lock: a sequence counter that is
    odd while the record changes, around a copy held in atomic words, so a reader retries a torn
    read instead of seeing half of two records. */
template <typename T>
class PublishedRecord
{
    static_assert (std::is_trivially_copyable_v<T>, "the record is copied word by word");
    static constexpr size_t wordCount = (sizeof (T) + sizeof (uint32_t) - 1) / sizeof (uint32_t);

public:
    PublishedRecord() { publish (T {}); }
    explicit PublishedRecord (const T& initial) { publish (initial); }

    /** The one writing thread. */
    void publish (const T& value) noexcept
    {
        // Word by word straight from the value: a large record (a whole pad table) needs no
        // second copy on the writer's stack.
        const auto* bytes = reinterpret_cast<const unsigned char*> (&value);
        sequence.fetch_add (1, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
        for (size_t i = 0; i < wordCount; ++i)
        {
            uint32_t word = 0;
            std::memcpy (&word, bytes + i * sizeof (uint32_t), bytesOfWord (i));
            words[i].store (word, std::memory_order_relaxed);
        }
        sequence.fetch_add (1, std::memory_order_release);
    }

    /** Any thread: the newest complete record. */
    T read() const noexcept
    {
        std::array<uint32_t, wordCount> bits {};
        for (;;)
        {
            const auto before = sequence.load (std::memory_order_acquire);
            if ((before & 1u) != 0)
                continue;
            for (size_t i = 0; i < wordCount; ++i)
                bits[i] = words[i].load (std::memory_order_relaxed);
            std::atomic_thread_fence (std::memory_order_acquire);
            if (sequence.load (std::memory_order_relaxed) == before)
                break;
        }
        T value {};
        std::memcpy (static_cast<void*> (&value), bits.data(), sizeof (T));
        return value;
    }

    /** Any thread, never waiting: when a record newer than `seen` is complete, copies it into
        `into`, moves `seen` on and returns true. While the writer is busy (or wrote again during
        the copy) it gives up after `attempts` tries and returns false with `seen` unchanged; `into`
        may then hold a torn copy, so a reader that must keep a good record copies into a spare
        and swaps it in only on true. */
    bool readIfNewer (T& into, uint32_t& seen, int attempts = 3) const noexcept
    {
        auto* bytes = reinterpret_cast<unsigned char*> (&into);
        for (int attempt = 0; attempt < attempts; ++attempt)
        {
            const auto before = sequence.load (std::memory_order_acquire);
            if (before == seen)
                return false;
            if ((before & 1u) != 0)
                continue;
            for (size_t i = 0; i < wordCount; ++i)
            {
                const uint32_t word = words[i].load (std::memory_order_relaxed);
                std::memcpy (bytes + i * sizeof (uint32_t), &word, bytesOfWord (i));
            }
            std::atomic_thread_fence (std::memory_order_acquire);
            if (sequence.load (std::memory_order_relaxed) == before)
            {
                seen = before;
                return true;
            }
        }
        return false;
    }

    /** Counts publications (twice each); changes whenever a new record is published. */
    uint32_t version() const noexcept { return sequence.load (std::memory_order_acquire); }

private:
    static constexpr size_t bytesOfWord (size_t i) noexcept
    {
        return std::min (sizeof (uint32_t), sizeof (T) - i * sizeof (uint32_t));
    }

    std::atomic<uint32_t> sequence { 0 };
    std::array<std::atomic<uint32_t>, wordCount> words {};
};
} // namespace glimmerkey::voice
