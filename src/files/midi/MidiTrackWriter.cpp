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

void writeTrack (juce::MemoryOutputStream& file, const std::vector<ExportTrack::Timed>& events,
                 const std::vector<juce::MidiMessage>& longMessages)
{
    juce::MemoryOutputStream out;
    juce::int64 lastTick = 0;
    int runningStatus = 0;
    bool ended = false;
    for (const auto& e : events)
    {
        const auto* long_ = e.isChannelMessage() ? nullptr : &longMessages[(size_t) e.longMessage];
        const juce::uint8* data = long_ != nullptr ? long_->getRawData() : e.bytes;
        int size = long_ != nullptr ? long_->getRawDataSize() : e.size;
        if (size <= 0)
            continue;
        const auto tick = std::max (lastTick, (juce::int64) std::llround (std::max (0.0, e.tick)));
        writeVariableLength (out, (juce::uint32) (tick - lastTick));
        lastTick = tick;
        const int status = data[0];
        ended = long_ != nullptr && long_->isEndOfTrackMetaEvent();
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
    if (! ended)
    {
        writeVariableLength (out, 0);
        out.write ("\xff\x2f\x00", 3);
    }
    file.write ("MTrk", 4);
    writeBigEndian (file, (juce::uint32) out.getDataSize(), 4);
    file << out;
}
} // namespace

std::vector<ExportTrack::Timed> MidiTrackWriter::matchPairs (const std::vector<ExportTrack::Timed>& events)
{
    std::vector<ExportTrack::Timed> out;
    out.reserve (events.size() + events.size() / 16);
    bool sounding[16][128] {};
    for (const auto& e : events)
    {
        if (e.isChannelMessage() && e.size == 3 && (e.type() == 0x90 || e.type() == 0x80))
        {
            auto& on = sounding[e.channel() - 1][e.bytes[1] & 0x7f];
            if (e.type() == 0x90 && e.bytes[2] > 0)
            {
                if (on)
                {
                    auto off = e;
                    off.bytes[0] = (juce::uint8) (0x80 | (e.bytes[0] & 0x0f));
                    off.bytes[2] = 0;
                    out.push_back (off);
                }
                on = true;
            }
            else
            {
                on = false;
            }
        }
        out.push_back (e);
    }
    return out;
}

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
