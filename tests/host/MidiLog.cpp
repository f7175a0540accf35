/*
 * Carries MIDI events from a writing thread to a reading one. add() counts an event and copies its
 * bytes into a FIFO slot, collect() moves the waiting events to `kept`, and writeMidiFile()
 * collects once more before it builds its track. The counters are atomics, so counts() touches
 * neither the FIFO nor `kept`.
 */
#include "MidiLog.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::testhost
{
MidiLog::MidiLog (int fifoSize, std::size_t keptLimit) : fifo (fifoSize), waiting ((std::size_t) fifoSize), limit (keptLimit)
{
}

void MidiLog::add (const juce::uint8* data, int size, double beat) noexcept
{
    // Counted before the size check, so events too long to store still show in the total.
    eventCount.fetch_add (1);
    if (size <= 0 || size > 3)
        return;
    // A note-on of velocity 0 is a note-off.
    const int kind = data[0] & 0xf0;
    const bool noteOn = kind == 0x90 && size == 3 && data[2] > 0;
    if (noteOn)
        noteOnCount.fetch_add (1);
    else if (kind == 0x80 || kind == 0x90)
        noteOffCount.fetch_add (1);
    // The slot becomes visible to collect() when `write` goes out of scope, after the bytes are
    // in. A full FIFO loses the new event, not an older one.
    const auto write = fifo.write (1);
    if (write.blockSize1 < 1)
    {
        droppedCount.fetch_add (1);
        return;
    }
    auto& event = waiting[(std::size_t) write.startIndex1];
    event.beat = beat;
    event.size = size;
    std::copy (data, data + size, event.bytes);
}

void MidiLog::collect()
{
    const auto read = fifo.read (fifo.getNumReady());
    const auto keep = [this] (int start, int count) {
        for (int i = start; i < start + count; ++i)
        {
            if (kept.size() < limit)
                kept.push_back (waiting[(std::size_t) i]);
            else
                droppedCount.fetch_add (1);
        }
    };
    // Waiting events may wrap round the buffer's end; the second block then holds the newer ones.
    keep (read.startIndex1, read.blockSize1);
    keep (read.startIndex2, read.blockSize2);
}

MidiLog::Counts MidiLog::counts() const noexcept
{
    return { eventCount.load(), noteOnCount.load(), noteOffCount.load(), droppedCount.load() };
}

bool MidiLog::writeMidiFile (const juce::File& file, juce::String& error)
{
    collect();
    constexpr int ticksPerBeat = 960;
    juce::MidiMessageSequence track;
    // Beat 1.5 lands on tick 1440.
    for (const auto& e : kept)
        track.addEvent (juce::MidiMessage (e.bytes, e.size, std::round (e.beat * ticksPerBeat)));
    track.updateMatchedPairs();
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerBeat);
    midi.addTrack (track);

    juce::MemoryOutputStream bytes;
    if (! midi.writeTo (bytes) || ! file.replaceWithData (bytes.getData(), bytes.getDataSize()))
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }
    return true;
}
} // namespace glimmerkey::testhost
