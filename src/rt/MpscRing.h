#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace glimmerkey::rt
{
/** A bounded lock-free queue with any number of producers and one consumer.

    Producers never wait: they claim a slot with a compare-and-swap or give up (the item is
    dropped). The last `Reserve` slots are kept for items the producer marks essential (note-offs,
    resets): a burst of ordinary items fills the queue first, and the essential ones that follow
    still get in. The consumer never waits either; items are copied in and handed out in place, so
    neither side allocates as long as copying a T does not. */
template <typename T, std::size_t Capacity, std::size_t Reserve = 0>
class MpscRing
{
    static_assert ((Capacity & (Capacity - 1)) == 0 && Capacity >= 2, "capacity must be a power of two");
    static_assert (Reserve < Capacity - 1, "the reserve must leave room for ordinary items");

public:
    /** At most this many items wait at once (one slot always stays free). */
    static constexpr std::size_t usableSlots = Capacity - 1;

    MpscRing() noexcept { reset(); }

    /** Any thread. False when the item was dropped because the queue is full (for ordinary
        items: full but for the reserve). */
    bool push (const T& item, bool essential = false) noexcept
    {
        return pushWith ([&item] (T& slot) { slot = item; }, essential);
    }

    /** Any thread: claims a slot and fills it through `fill (T& slot)` before handing it to the
        consumer. False (nothing filled) when the queue is full. */
    template <typename Fill>
    bool pushWith (Fill&& fill, bool essential = false) noexcept
    {
        const auto limit = essential ? usableSlots : usableSlots - Reserve;
        auto pos = writePos.load (std::memory_order_relaxed);

        for (;;)
        {
            // Signed: a stale `pos` may lag behind the consumer, which is not "full".
            const auto read = readPos.load (std::memory_order_acquire);
            if ((std::intptr_t) (pos - read) >= (std::intptr_t) limit)
                return false;

            auto& slot = slots[pos & mask];
            const auto seq = slot.sequence.load (std::memory_order_acquire);
            const auto diff = (std::intptr_t) seq - (std::intptr_t) pos;

            if (diff == 0)
            {
                if (writePos.compare_exchange_weak (pos, pos + 1, std::memory_order_relaxed))
                {
                    fill (slot.item);
                    slot.sequence.store (pos + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (diff < 0)
            {
                return false; // the consumer has not freed this slot yet: full
            }
            else
            {
                pos = writePos.load (std::memory_order_relaxed);
            }
        }
    }

    /** The one consumer: hands every item complete when the call starts to `take (T& item)`, in
        order, and frees their slots. Items pushed meanwhile wait for the next call. */
    template <typename Take>
    int popAll (Take&& take) noexcept
    {
        int count = 0;
        auto pos = readPos.load (std::memory_order_relaxed);
        const auto end = writePos.load (std::memory_order_acquire);
        while (pos != end)
        {
            auto& slot = slots[pos & mask];
            if (slot.sequence.load (std::memory_order_acquire) != pos + 1)
                break; // claimed but not filled yet
            take (slot.item);
            slot.sequence.store (pos + Capacity, std::memory_order_release);
            ++pos;
            ++count;
        }
        readPos.store (pos, std::memory_order_release);
        return count;
    }

    /** The one consumer: the oldest waiting item that `match (const T&)` accepts, left in the
        queue; null when none does. */
    template <typename Match>
    const T* findWaiting (Match&& match) const noexcept
    {
        const auto end = writePos.load (std::memory_order_acquire);
        for (auto pos = readPos.load (std::memory_order_relaxed); pos != end; ++pos)
        {
            const auto& slot = slots[pos & mask];
            if (slot.sequence.load (std::memory_order_acquire) != pos + 1)
                break;
            if (match (static_cast<const T&> (slot.item)))
                return &slot.item;
        }
        return nullptr;
    }

    /** Items waiting, counting claimed slots not filled yet (any thread; a moment's view). */
    std::size_t sizeApprox() const noexcept
    {
        return writePos.load (std::memory_order_acquire) - readPos.load (std::memory_order_acquire);
    }

    /** Empties the queue. Only while no producer and no consumer is running. */
    void reset() noexcept
    {
        for (std::size_t i = 0; i < Capacity; ++i)
            slots[i].sequence.store (i, std::memory_order_relaxed);
        writePos.store (0, std::memory_order_relaxed);
        readPos.store (0, std::memory_order_release);
    }

private:
    static constexpr std::size_t mask = Capacity - 1;

    struct Slot
    {
        std::atomic<std::size_t> sequence { 0 };
        T item {};
    };

    std::array<Slot, Capacity> slots;
    alignas (64) std::atomic<std::size_t> writePos { 0 };
    alignas (64) std::atomic<std::size_t> readPos { 0 };
};
} // namespace glimmerkey::rt
