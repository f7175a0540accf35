#include "files/midi/MidiTrackWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace glimmerkey::files
{
namespace
{
/** The file's bytes, written straight into the block that is handed back: a large export is
    millions of small writes, and one stream per track copied into the file's stream at the end
    cost a fifth of the export. */
class ByteSink
{
public:
    explicit ByteSink (size_t expected) { block.setSize (std::max<size_t> (expected, 64), false); }

    void byte (juce::uint8 b)
    {
        reserve (1);
        static_cast<juce::uint8*> (block.getData())[used++] = b;
    }

    void bytes (const void* data, size_t count)
    {
        reserve (count);
        std::memcpy (static_cast<juce::uint8*> (block.getData()) + used, data, count);
        used += count;
    }

    void variableLength (juce::uint32 value)
    {
        juce::uint8 b[5];
        int count = 0;
        b[count++] = (juce::uint8) (value & 0x7f);
        while ((value >>= 7) != 0)
            b[count++] = (juce::uint8) ((value & 0x7f) | 0x80);
        reserve ((size_t) count);
        auto* out = static_cast<juce::uint8*> (block.getData()) + used;
        for (int i = 0; i < count; ++i)
            out[i] = b[count - 1 - i];
        used += (size_t) count;
    }

    void bigEndian (juce::uint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            byte ((juce::uint8) (value >> (8 * i)));
    }

    /** Overwrites 4 bytes written earlier (a chunk's length, known once its events are out). */
    void patchBigEndian32 (size_t at, juce::uint32 value)
    {
        auto* p = static_cast<juce::uint8*> (block.getData()) + at;
        for (int i = 0; i < 4; ++i)
            p[i] = (juce::uint8) (value >> (8 * (3 - i)));
    }

    size_t size() const noexcept { return used; }

    juce::MemoryBlock take()
    {
        block.setSize (used);
        return std::move (block);
    }

private:
    void reserve (size_t count)
    {
        if (used + count > block.getSize())
            block.setSize (std::max (block.getSize() * 2, used + count), false);
    }

    juce::MemoryBlock block;
    size_t used = 0;
};

/** One track chunk being written: delta times, running status, the end-of-track event. */
struct TrackChunk
{
    explicit TrackChunk (ByteSink& sink) : out (sink)
    {
        out.bytes ("MTrk", 4);
        lengthAt = out.size();
        out.bigEndian (0, 4);
    }

    ByteSink& out;
    size_t lengthAt = 0;
    juce::int64 lastTick = 0;
    int runningStatus = 0;
    bool ended = false;

    void write (double tick, const juce::uint8* data, int size, bool isEndOfTrack)
    {
        if (size <= 0)
            return;
        const auto at = std::max (lastTick, (juce::int64) std::llround (std::max (0.0, tick)));
        out.variableLength ((juce::uint32) (at - lastTick));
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
            out.byte (0xf0);
            out.variableLength ((juce::uint32) (size - 1));
            ++data;
            --size;
        }
        out.bytes (data, (size_t) size);
        runningStatus = status;
    }

    void finish()
    {
        if (! ended)
        {
            const juce::uint8 endOfTrack[] = { 0xff, 0x2f, 0x00 };
            write ((double) lastTick, endOfTrack, 3, true);
        }
        out.patchBigEndian32 (lengthAt, (juce::uint32) (out.size() - lengthAt - 4));
    }
};

/** Channel messages and long messages in time order into one chunk. */
class TrackWriter
{
public:
    TrackWriter (ByteSink& file, const std::vector<juce::MidiMessage>& longs) : chunk (file), longMessages (longs) {}

    void add (const ExportTrack::Timed& e)
    {
        if (! e.isChannelMessage())
        {
            const auto& m = longMessages[(size_t) e.longMessage];
            chunk.write (e.tick, m.getRawData(), m.getRawDataSize(), m.isEndOfTrackMetaEvent());
            return;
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

    void finish() { chunk.finish(); }

private:
    TrackChunk chunk;
    const std::vector<juce::MidiMessage>& longMessages;
    bool sounding[16][128] {};
};

void writeHeader (ByteSink& file, size_t tracks, int ticksPerQuarterNote)
{
    file.bytes ("MThd", 4);
    file.bigEndian (6, 4);
    file.bigEndian (1, 2);
    file.bigEndian ((juce::uint32) tracks, 2);
    file.bigEndian ((juce::uint32) ticksPerQuarterNote, 2);
}
} // namespace

juce::MemoryBlock MidiTrackWriter::write (const std::vector<ExportTrack::Events>& tracks,
                                          const std::vector<juce::MidiMessage>& longMessages, int ticksPerQuarterNote)
{
    // Most events take 2-4 bytes with their delta time; the block grows if that is short.
    size_t expected = 64;
    for (const auto& track : tracks)
        expected += 16 + 4 * track.size();
    ByteSink file (expected);
    writeHeader (file, tracks.size(), ticksPerQuarterNote);
    for (const auto& track : tracks)
    {
        TrackWriter writer (file, longMessages);
        for (const auto& e : track)
            writer.add (e);
        writer.finish();
    }
    return file.take();
}

juce::MemoryBlock MidiTrackWriter::write (const ExportTrack& track, int ticksPerQuarterNote)
{
    ByteSink file (64 + 4 * track.size());
    writeHeader (file, 1, ticksPerQuarterNote);
    TrackWriter writer (file, track.longMessages());
    track.visitInTimeOrder ([&writer] (const ExportTrack::Timed* first, size_t count)
                            {
                                for (size_t i = 0; i < count; ++i)
                                    writer.add (first[i]);
                            });
    writer.finish();
    return file.take();
}
} // namespace glimmerkey::files
