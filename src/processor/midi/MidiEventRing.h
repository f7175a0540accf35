#pragma once

#include "processor/midi/RawMidiEvent.h"
#include "rt/MpscRing.h"

#include <cstddef>

namespace glimmerkey::processor
{
/** A bounded lock-free queue of MIDI events with any number of producers and one consumer: the
    real-time ring with the last `CriticalReserve` slots kept for messages that must not be lost
    (note-offs and resets), so a burst of note-ons fills the queue first and the note-offs that
    follow still get through. */
template <std::size_t Capacity, std::size_t CriticalReserve = 256>
class MidiEventRing
{
public:
    /** At most this many messages wait at once (one slot always stays free). */
    static constexpr std::size_t usableSlots = Capacity - 1;

    /** Any thread. False when the event was dropped because the queue is full. */
    bool push (const RawMidiEvent& event) noexcept { return ring.push (event, event.mustNotBeDropped()); }

    /** The one consumer: hands every waiting event to `fn (const RawMidiEvent&)` in order and frees their slots. */
    template <typename Fn>
    int popAll (Fn&& fn) noexcept
    {
        return ring.popAll ([&fn] (RawMidiEvent& event) { fn (static_cast<const RawMidiEvent&> (event)); });
    }

    std::size_t sizeApprox() const noexcept { return ring.sizeApprox(); }

    /** Empties the queue. Only while no producer and no consumer is running. */
    void reset() noexcept { ring.reset(); }

private:
    rt::MpscRing<RawMidiEvent, Capacity, CriticalReserve> ring;
};
} // namespace glimmerkey::processor
