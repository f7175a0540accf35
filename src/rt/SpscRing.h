#pragma once

#include <array>
#include <cstddef>
#include <atomic>
#include <type_traits>
#include <utility>

namespace glimmerkey::rt
{
/** A fixed ring of N slots with exactly one producing and one consuming thread. It holds at most
    N - 1 items; a full ring refuses the newest item. Neither side waits or allocates: the slot is
    filled in place and the index published with release order after it is complete. */
template <typename T, int N>
class SpscRing
{
    static_assert (N >= 2, "a ring needs at least two slots");

public:
    static constexpr int capacity = N - 1;

    /** Copies the item into the next slot; false (item dropped) when the ring is full. */
    bool push (const T& item)
    {
        return pushWith ([&item] (T& slot) { slot = item; });
    }

    /** Moves the item into the next slot; false (item untouched) when the ring is full. */
    bool pushMoved (T&& item)
    {
        return pushWith ([&item] (T& slot) { slot = std::move (item); });
    }

    /** Fills the next slot through `fill (T& slot, int slotIndex)`; false when the ring is full. */
    template <typename Fill>
    bool pushWith (Fill&& fill)
    {
        const int write = writeIndex.load (std::memory_order_relaxed);
        const int next = (write + 1) % N;
        if (next == readIndex.load (std::memory_order_acquire))
            return false;

        if constexpr (std::is_invocable_v<Fill, T&, int>)
            fill (slots[(std::size_t) write], write);
        else
            fill (slots[(std::size_t) write]);

        writeIndex.store (next, std::memory_order_release);
        return true;
    }

    /** Copies the oldest item out; false when the ring is empty. The slot keeps its storage. */
    bool pop (T& out)
    {
        return popWith ([&out] (T& slot) { out = slot; });
    }

    /** Moves the oldest item out, leaving the slot empty; false when the ring is empty. */
    bool popMoved (T& out)
    {
        return popWith ([&out] (T& slot) { out = std::move (slot); });
    }

    /** Hands the oldest slot to `take (T& slot, int slotIndex)`; false when the ring is empty. */
    template <typename Take>
    bool popWith (Take&& take)
    {
        const int read = readIndex.load (std::memory_order_relaxed);
        if (read == writeIndex.load (std::memory_order_acquire))
            return false;

        if constexpr (std::is_invocable_v<Take, T&, int>)
            take (slots[(std::size_t) read], read);
        else
            take (slots[(std::size_t) read]);

        readIndex.store ((read + 1) % N, std::memory_order_release);
        return true;
    }

    /** Consumer side: takes every item present when the drain starts (the write index is read
        once), handing each slot to `take`; returns how many were taken. */
    template <typename Take>
    int drain (Take&& take)
    {
        int read = readIndex.load (std::memory_order_relaxed);
        const int end = writeIndex.load (std::memory_order_acquire);
        int count = 0;
        while (read != end)
        {
            if constexpr (std::is_invocable_v<Take, T&, int>)
                take (slots[(std::size_t) read], read);
            else
                take (slots[(std::size_t) read]);
            read = (read + 1) % N;
            ++count;
        }
        readIndex.store (read, std::memory_order_release);
        return count;
    }

    /** Consumer side: the oldest waiting item that `match (const T&)` accepts, left in the ring;
        null when none does. */
    template <typename Match>
    const T* findWaiting (Match&& match) const noexcept
    {
        const int end = writeIndex.load (std::memory_order_acquire);
        for (int read = readIndex.load (std::memory_order_relaxed); read != end; read = (read + 1) % N)
            if (match (slots[(std::size_t) read]))
                return &slots[(std::size_t) read];
        return nullptr;
    }

    bool isEmpty() const noexcept
    {
        return readIndex.load (std::memory_order_acquire) == writeIndex.load (std::memory_order_acquire);
    }

    int size() const noexcept
    {
        const int w = writeIndex.load (std::memory_order_acquire);
        const int r = readIndex.load (std::memory_order_acquire);
        return (w - r + N) % N;
    }

    /** Direct slot access for setting up storage before the ring is used. */
    T& slot (int index) noexcept { return slots[(std::size_t) index]; }

private:
    std::array<T, (std::size_t) N> slots {};
    std::atomic<int> writeIndex { 0 };
    std::atomic<int> readIndex { 0 };
};
} // namespace glimmerkey::rt
