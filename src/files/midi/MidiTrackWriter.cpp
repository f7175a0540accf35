#include "files/midi/MidiTrackWriter.h"

#include <cmath>

namespace glimmerkey::files
{
namespace
{
void writeVariableLength (juce::MemoryOutputStream& out, juce::uint32 value)
{
    juce::uint8 bytes[5];
    int count = 0;
    bytes[count++] = (juce::uint8) (value & 0x7f);
    while ((value >>= 7) != 0)
        bytes[count++] = (juce::uint8) ((value & 0x7f) | 0x80);
    while (count > 0)
        out.writeByte ((char) bytes[--count]);
}

void writeBigEndian (juce::MemoryOutputStream& out, juce::uint32 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.writeByte ((char) (juce::uint8) (value >> (8 * i)));
}

/** One track chunk being written: delta times, running status, the end-of-track event. */
struct TrackChunk
{
    juce::MemoryOutputStream out;
    juce::int64 lastTick = 0;
    int runningStatus = 0;
    bool ended = false;

    void write (double tick, const juce::uint8* data, int size, bool isEndOfTrack)
    {
        if (size <= 0)
            return;
        const auto at = std::max (lastTick, (juce::int64) std::llround (std::max (0.0, tick)));
        writeVariableLength (out, (juce::uint32) (at - lastTick));
        lastTick = at;
        const int status = data[0];
        ended = isEndOfTrack;
        if (status < 0xf0 && status == runningStatus && size > 1)
        {
            ++data;
            --size;
        }
        else if (status == 0xf0)
        {
            out.writeByte ((char) 0xf0);
            writeVariableLength (out, (juce::uint32) (size - 1));
            ++data;
            --size;
        }
        out.write (data, (size_t) size);
        runningStatus = status;
    }

    void finishInto (juce::MemoryOutputStream& file)
    {
        if (! ended)
        {
            const juce::uint8 endOfTrack[] = { 0xff, 0x2f, 0x00 };
            write ((double) lastTick, endOfTrack, 3, true);
        }
        file.write ("MTrk", 4);
        writeBigEndian (file, (juce::uint32) out.getDataSize(), 4);
        file << out;
    }
};

void writeTrack (juce::MemoryOutputStream& file, const std::vector<ExportTrack::Timed>& events,
                 const std::vector<juce::MidiMessage>& longMessages)
{
    TrackChunk chunk;
    bool sounding[16][128] {};
    for (const auto& e : events)
    {
        if (! e.isChannelMessage())
        {
            const auto& m = longMessages[(size_t) e.longMessage];
            chunk.write (e.tick, m.getRawData(), m.getRawDataSize(), m.isEndOfTrackMetaEvent());
            continue;
        }
        if (e.size == 3 && (e.type() == 0x90 || e.type() == 0x80))
        {
            // A note-on that repeats a note still sounding on its channel gets a note-off
            // (velocity 0) in front of it, so no note is started twice.
            auto& on = sounding[e.channel() - 1][e.bytes[1] & 0x7f];
            const bool isOn = e.type() == 0x90 && e.bytes[2] > 0;
            if (isOn && on)
            {
                const juce::uint8 off[] = { (juce::uint8) (0x80 | (e.bytes[0] & 0x0f)), e.bytes[1], 0 };
                chunk.write (e.tick, off, 3, false);
            }
            on = isOn;
        }
        chunk.write (e.tick, e.bytes, e.size, false);
    }
    chunk.finishInto (file);
}
} // namespace

juce::MemoryBlock MidiTrackWriter::write (const std::vector<std::vector<ExportTrack::Timed>>& tracks,
                                          const std::vector<juce::MidiMessage>& longMessages, int ticksPerQuarterNote)
{
    juce::MemoryOutputStream file;
    file.write ("MThd", 4);
    writeBigEndian (file, 6, 4);
    writeBigEndian (file, 1, 2);
    writeBigEndian (file, (juce::uint32) tracks.size(), 2);
    writeBigEndian (file, (juce::uint32) ticksPerQuarterNote, 2);
    for (const auto& track : tracks)
        writeTrack (file, track, longMessages);
    return file.getMemoryBlock();
}
} // namespace glimmerkey::files
