#pragma once

#include "processor/midi/RawMidiEvent.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace glimmerkey::processor
{
/** A bounded lock-free queue of MIDI events with any number of producers and one consumer.

    Producers never wait: they claim a slot with a compare-and-swap or give up. The last
    `criticalReserve` slots are kept for messages that must not be lost (note-offs and resets), so
    a burst of note-ons fills the queue first and the note-offs that follow still get through. */
template <std::size_t Capacity, std::size_t CriticalReserve = 256>
class MidiEventRing
{
    static_assert ((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");
    static_assert (CriticalReserve < Capacity, "the reserve must leave room for ordinary messages");

public:
    /** At most this many messages wait at once (one slot always stays free). */
    static constexpr std::size_t usableSlots = Capacity - 1;

    MidiEventRing() noexcept { reset(); }

    /** Any thread. False when the event was dropped because the queue is full. */
    bool push (const RawMidiEvent& event) noexcept
    {
        const auto limit = event.mustNotBeDropped() ? usableSlots : usableSlots - CriticalReserve;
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
                    slot.event = event;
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

    /** The one consumer: hands every complete event to `fn` in order and frees their slots. */
    template <typename Fn>
    int popAll (Fn&& fn) noexcept
    {
        int count = 0;
        auto pos = readPos.load (std::memory_order_relaxed);
        for (;;)
        {
            auto& slot = slots[pos & mask];
            if (slot.sequence.load (std::memory_order_acquire) != pos + 1)
                break;
            fn (static_cast<const RawMidiEvent&> (slot.event));
            slot.sequence.store (pos + Capacity, std::memory_order_release);
            ++pos;
            ++count;
        }
        readPos.store (pos, std::memory_order_release);
        return count;
    }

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
        RawMidiEvent event;
    };

    std::array<Slot, Capacity> slots;
    alignas (64) std::atomic<std::size_t> writePos { 0 };
    alignas (64) std::atomic<std::size_t> readPos { 0 };
};
} // namespace glimmerkey::processor
