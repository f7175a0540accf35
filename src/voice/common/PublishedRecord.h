#pragma once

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
        std::array<uint32_t, wordCount> bits {};
        std::memcpy (bits.data(), static_cast<const void*> (&value), sizeof (T));
        sequence.fetch_add (1, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
        for (size_t i = 0; i < wordCount; ++i)
            words[i].store (bits[i], std::memory_order_relaxed);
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

    /** Counts publications (twice each); changes whenever a new record is published. */
    uint32_t version() const noexcept { return sequence.load (std::memory_order_acquire); }

private:
    std::atomic<uint32_t> sequence { 0 };
    std::array<std::atomic<uint32_t>, wordCount> words {};
};
} // namespace glimmerkey::voice
