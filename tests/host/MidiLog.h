// What MIDI the hosted plug-in put out.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace glimmerkey::testhost
{
/** Every MIDI event the plug-in put out: counted on the audio thread and handed over through a
    lock-free FIFO of fixed size to the message thread, which keeps them (up to a limit) and can
    write them as a MIDI file. Events of more than three bytes (system exclusive) are counted only. */
class MidiLog
{
public:
    /** `fifoSize` events may wait between two collections; `keptLimit` are kept in all. */
    explicit MidiLog (int fifoSize = 1 << 16, std::size_t keptLimit = 1 << 20);

    struct Event
    {
        double beat = 0.0; ///< the play head's position at the event
        juce::uint8 bytes[3] {};
        int size = 0;
    };

    /** The audio thread: one event (its raw bytes) the plug-in put out at that beat. */
    void add (const juce::uint8* data, int size, double beat) noexcept;

    /** The message thread: moves the waiting events into the kept ones. */
    void collect();
    /** The kept events, oldest first (collect() first for the latest). */
    const std::vector<Event>& events() const noexcept { return kept; }

    struct Counts
    {
        std::int64_t events = 0, notesOn = 0, notesOff = 0;
        /** Events not kept: the FIFO was full, or the limit was reached. */
        std::int64_t dropped = 0;
    };
    /** Counted on the audio thread as they came (any thread). */
    Counts counts() const noexcept;

    /** Writes the kept events as a MIDI file of one track, 960 ticks a beat, each at its beat;
        false, with the reason in `error`, when the file cannot be written. */
    bool writeMidiFile (const juce::File& file, juce::String& error);

private:
    juce::AbstractFifo fifo;
    std::vector<Event> waiting;
    std::vector<Event> kept;
    std::size_t limit;
    std::atomic<std::int64_t> eventCount { 0 }, noteOnCount { 0 }, noteOffCount { 0 }, droppedCount { 0 };
};
} // namespace glimmerkey::testhost
