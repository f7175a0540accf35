#include "processor/engine/BlockMidiList.h"

#include "processor/midi/MidiBufferAppend.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace glimmerkey::processor
{
namespace
{
/** Room in the list, beyond `capacity`, for the events a buffer already holds when the list's
    events have to go in among them. */
constexpr int bufferEventRoom = 8192;
/** JUCE's layout of one event in a MidiBuffer: its sample, its size, then its bytes. */
constexpr int headerBytes = (int) (sizeof (std::int32_t) + sizeof (std::uint16_t));

/** The bytes addEvent would store of a message: none for a stray data byte, -1 for a message
    this list does not hold (system exclusive, meta). */
int storedLength (const std::uint8_t* bytes, int numBytes) noexcept
{
    if (numBytes <= 0)
        return 0;
    const auto status = bytes[0];
    if (status < 0x80)
        return 0;
    if (status < 0xF0) // channel messages: program change and channel pressure have one data byte
        return std::min (numBytes, (status & 0xE0) == 0xC0 ? 2 : 3);
    if (status == 0xF0 || status == 0xF7 || status == 0xFF)
        return -1;
    return std::min (numBytes, juce::MidiMessage::getMessageLengthFromFirstByte (status));
}

std::uint32_t sortKey (std::int32_t sample) noexcept
{
    return (std::uint32_t) sample ^ 0x80000000u; // signed order as unsigned order
}

/** The sample of the buffer's last event (events are in time order), or the lowest sample when
    it is empty. */
std::int32_t lastSampleOf (const juce::MidiBuffer& midi) noexcept
{
    std::int32_t last = std::numeric_limits<std::int32_t>::min();
    for (const auto metadata : midi)
        last = metadata.samplePosition;
    return last;
}
} // namespace

BlockMidiList::BlockMidiList()
    : events ((std::size_t) (capacity + bufferEventRoom)),
      order ((std::size_t) (capacity + bufferEventRoom)),
      sorted ((std::size_t) (capacity + bufferEventRoom))
{
}

bool BlockMidiList::isRelease (const std::uint8_t* bytes, int numBytes) noexcept
{
    if (numBytes < 1)
        return false;
    const int kind = bytes[0] & 0xF0;
    if (kind == 0x80)
        return true;
    if (numBytes < 3)
        return false;
    return (kind == 0x90 && bytes[2] == 0) || (kind == 0xB0 && (bytes[1] == 120 || bytes[1] == 123));
}

void BlockMidiList::clear() noexcept
{
    count = 0;
    inTimeOrder = true;
    publishDropped();
}

void BlockMidiList::publishDropped() noexcept
{
    // Once per block: a full list drops thousands of events, one atomic add each would show.
    if (droppedUnpublished > 0)
        dropped.fetch_add (std::exchange (droppedUnpublished, 0), std::memory_order_relaxed);
}

void BlockMidiList::add (int sample, const std::uint8_t* bytes, int numBytes) noexcept
{
    const int size = storedLength (bytes, numBytes);
    if (size == 0)
        return; // addEvent stores nothing either
    const bool release = size > 0 && isRelease (bytes, size);
    if (size < 0 || count >= (release ? capacity : capacity - releaseShare))
    {
        ++droppedUnpublished;
        return;
    }
    auto& event = events[(std::size_t) count];
    event.sample = sample;
    event.size = (std::uint8_t) size;
    std::copy (bytes, bytes + size, event.bytes);
    if (count > 0 && sample < events[(std::size_t) count - 1].sample)
        inTimeOrder = false;
    ++count;
}

void BlockMidiList::withdraw (int index) noexcept
{
    // A size of 0 marks it: no stored message has one, and the writers skip it.
    if (index >= 0 && index < count)
        events[(std::size_t) index].size = 0;
}

bool BlockMidiList::takeBufferEvents (const juce::MidiBuffer& midi, int& heldEvents) noexcept
{
    int held = 0;
    for (const auto metadata : midi)
    {
        if (metadata.numBytes < 1 || metadata.numBytes > 3 || storedLength (metadata.data, metadata.numBytes) != metadata.numBytes
            || held >= bufferEventRoom)
            return false;
        ++held;
    }
    // The buffer's events come first in the order: at equal samples they were there before.
    int at = count;
    for (const auto metadata : midi)
    {
        auto& event = events[(std::size_t) at];
        event.sample = metadata.samplePosition;
        event.size = (std::uint8_t) metadata.numBytes;
        std::copy (metadata.data, metadata.data + metadata.numBytes, event.bytes);
        order[(std::size_t) (at - count)] = (std::uint32_t) at;
        ++at;
    }
    for (int i = 0; i < count; ++i)
        order[(std::size_t) (held + i)] = (std::uint32_t) i;
    heldEvents = held;
    return true;
}

void BlockMidiList::sortByTime (int total) noexcept
{
    // A stable radix sort on the sample, a byte at a time: linear in the events, and equal
    // samples keep the order they came in.
    std::array<std::array<std::uint32_t, 256>, 4> counts {};
    for (int i = 0; i < total; ++i)
    {
        const auto key = sortKey (events[order[(std::size_t) i]].sample);
        for (int digit = 0; digit < 4; ++digit)
            ++counts[(std::size_t) digit][(key >> (8 * digit)) & 0xFF];
    }
    auto* from = order.data();
    auto* to = sorted.data();
    for (int digit = 0; digit < 4; ++digit)
    {
        auto& bucket = counts[(std::size_t) digit];
        if (std::find (bucket.begin(), bucket.end(), (std::uint32_t) total) != bucket.end())
            continue; // every event has this byte alike
        std::uint32_t start = 0;
        for (auto& c : bucket)
            start += std::exchange (c, start);
        for (int i = 0; i < total; ++i)
        {
            const auto index = from[i];
            to[bucket[(sortKey (events[index].sample) >> (8 * digit)) & 0xFF]++] = index;
        }
        std::swap (from, to);
    }
    if (from != order.data())
        std::copy (from, from + total, order.data());
}

void BlockMidiList::appendInOrder (juce::MidiBuffer& midi, Room room, int held, int existingBytes) noexcept
{
    // What the buffer held stays; the list's releases may fill the room, the rest stops short.
    int releaseBytes = 0;
    for (int i = 0; i < count; ++i)
        if (isRelease (events[(std::size_t) i].bytes, events[(std::size_t) i].size))
            releaseBytes += headerBytes + events[(std::size_t) i].size;
    const int releaseBudget = std::max (0, room.roomBytes - existingBytes);
    const int otherBudget = std::max (0, room.roomBytes - room.keptFreeBytes - existingBytes - releaseBytes);

    int releasesUsed = 0, othersUsed = 0, droppedHere = 0;
    const int total = held + count;
    for (int i = 0; i < total; ++i)
    {
        const auto index = order[(std::size_t) i];
        const auto& event = events[index];
        const int bytes = headerBytes + event.size;
        if ((int) index < count) // one of the list's own
        {
            if (event.size == 0)
                continue; // withdrawn
            const bool release = isRelease (event.bytes, event.size);
            auto& used = release ? releasesUsed : othersUsed;
            if (used + bytes > (release ? releaseBudget : otherBudget))
            {
                ++droppedHere;
                continue;
            }
            used += bytes;
        }
        appendStoredEvent (midi, event.bytes, event.size, event.sample);
    }
    droppedUnpublished += droppedHere;
}

void BlockMidiList::insertEachIntoBuffer (juce::MidiBuffer& midi, Room room) noexcept
{
    // The buffer holds a message this list cannot (system exclusive) or too many: each event is
    // put in its place by the buffer itself, in time order so a full buffer drops the latest.
    for (int i = 0; i < count; ++i)
        order[(std::size_t) i] = (std::uint32_t) i;
    if (! inTimeOrder)
        sortByTime (count);
    int droppedHere = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto& event = events[order[(std::size_t) i]];
        if (event.size == 0)
            continue; // withdrawn
        const int bytes = headerBytes + event.size;
        const int limit = isRelease (event.bytes, event.size) ? room.roomBytes : room.roomBytes - room.keptFreeBytes;
        if (midi.data.size() + bytes > limit)
        {
            ++droppedHere;
            continue;
        }
        midi.addEvent (event.bytes, event.size, event.sample);
    }
    droppedUnpublished += droppedHere;
}

void BlockMidiList::writeInto (juce::MidiBuffer& midi, Room room) noexcept
{
    if (count == 0)
    {
        publishDropped();
        return;
    }

    int held = 0;
    const int existingBytes = midi.data.size();
    if (existingBytes > 0)
    {
        std::int32_t earliest = events[0].sample;
        for (int i = 1; i < count; ++i)
            earliest = std::min (earliest, events[(std::size_t) i].sample);
        if (earliest < lastSampleOf (midi))
        {
            // Some of the list goes in among the buffer's events: the two are sorted as one.
            if (! takeBufferEvents (midi, held))
            {
                insertEachIntoBuffer (midi, room);
                clear();
                return;
            }
            midi.clear();
        }
    }

    if (held == 0)
        for (int i = 0; i < count; ++i)
            order[(std::size_t) i] = (std::uint32_t) i;
    if (held > 0 || ! inTimeOrder)
        sortByTime (held + count);
    appendInOrder (midi, room, held, existingBytes);
    clear();
}
} // namespace glimmerkey::processor
