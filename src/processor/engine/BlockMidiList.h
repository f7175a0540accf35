#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace glimmerkey::processor
{
/** A block's short MIDI messages as they are written, handed to a juce::MidiBuffer in time order
    once the block is written.

    JUCE's MidiBuffer::addEvent finds each event's place by walking the buffer from its start and
    then moves every later event along, so a block in which thousands of stacked notes start cost
    the square of its events on the audio thread. Here a write is a store at the end of a list
    reserved when the list is made; writeInto() sorts the list by sample, keeping the write order
    of equal samples as addEvent keeps it, and appends it behind the buffer's own events in one
    pass: the buffer receives the same events in the same order as from addEvent one at a time.

    Bounds, as nothing may grow on the audio thread: the list holds `capacity` events, and
    writeInto() fills the buffer only up to the room the caller reserved in it. When either is
    full, a release (a note-off, all notes off, all sound off) still goes in, on a share kept for
    releases, and any other event is dropped, the latest first: a note that never starts is missed,
    one that never ends would hang. Every dropped event is counted (droppedEvents()).

    Audio thread, except droppedEvents(). Messages are of 1 to 3 bytes with a status byte; a
    system-exclusive or meta event is not a block's message and is dropped. */
class BlockMidiList
{
public:
    /** More than a block writes when its starts are capped (PlaybackEngine::maxStartsPerBlock)
        on either output path, expression and glides included. */
    static constexpr int capacity = 16384;
    /** Of the list, kept for releases once the rest is full. */
    static constexpr int releaseShare = 1024;

    /** Where the events go: `roomBytes` is what the buffer holds without growing (what its owner
        reserved); the events other than releases stop `keptFreeBytes` short of it, so the writers
        that follow in the block still find room. */
    struct Room
    {
        int roomBytes = 0;
        int keptFreeBytes = 0;
    };

    BlockMidiList();

    void clear() noexcept;
    void add (int sample, const std::uint8_t* bytes, int numBytes) noexcept;
    int size() const noexcept { return count; }
    bool isEmpty() const noexcept { return count == 0; }
    /** Takes back the event written at `index` (0 is the first since the last writeInto() or
        clear(); size() before a write is its index): it is not handed to the buffer. For an
        event that must not go out after all, such as the note-on of a voice taken from its note
        before it sounded. */
    void withdraw (int index) noexcept;

    /** Appends the list to `midi` in time order, after the events it holds at the same samples,
        and clears the list. */
    void writeInto (juce::MidiBuffer& midi, Room room) noexcept;

    /** Events dropped since the list was made, on a full list or a full buffer, as of the last
        writeInto() or clear(). Any thread. */
    std::int64_t droppedEvents() const noexcept { return dropped.load (std::memory_order_relaxed); }

    /** Whether a message is a release, which a full list or buffer still takes. */
    static bool isRelease (const std::uint8_t* bytes, int numBytes) noexcept;

private:
    struct Event
    {
        std::int32_t sample;
        std::uint8_t size;
        std::uint8_t bytes[3];
    };

    /** Takes in the buffer's events, ahead of the list's in the order; false if they do not fit
        (then the caller falls back to the buffer's own insertion). */
    bool takeBufferEvents (const juce::MidiBuffer& midi, int& heldEvents) noexcept;
    void sortByTime (int total) noexcept;
    void appendInOrder (juce::MidiBuffer& midi, Room room, int held, int existingBytes) noexcept;
    void insertEachIntoBuffer (juce::MidiBuffer& midi, Room room) noexcept;
    void publishDropped() noexcept;

    std::vector<Event> events;
    std::vector<std::uint32_t> order, sorted;
    int count = 0;
    bool inTimeOrder = true;
    std::int64_t droppedUnpublished = 0;
    std::atomic<std::int64_t> dropped { 0 };
};
} // namespace glimmerkey::processor
