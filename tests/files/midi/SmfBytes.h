#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <vector>

namespace glimmerkey::test
{
/** Standard MIDI File bytes built by hand, for files the library would never write. */
struct SmfBytes
{
    std::vector<juce::uint8> bytes;

    static std::vector<juce::uint8> bigEndian (juce::uint32 v, int count)
    {
        std::vector<juce::uint8> out;
        for (int i = count - 1; i >= 0; --i)
            out.push_back ((juce::uint8) (v >> (8 * i)));
        return out;
    }

    SmfBytes& header (int tracks, int division = 480, int format = 1)
    {
        append ({ 'M', 'T', 'h', 'd', 0, 0, 0, 6 });
        append (bigEndian ((juce::uint32) format, 2));
        append (bigEndian ((juce::uint32) tracks, 2));
        append (bigEndian ((juce::uint32) division, 2));
        return *this;
    }

    /** A track chunk around `events` (which should end with an end-of-track event); `lengthDelta`
        makes the stated length wrong. */
    SmfBytes& track (const std::vector<juce::uint8>& events, int lengthDelta = 0)
    {
        append ({ 'M', 'T', 'r', 'k' });
        append (bigEndian ((juce::uint32) ((int) events.size() + lengthDelta), 4));
        append (events);
        return *this;
    }

    SmfBytes& append (const std::vector<juce::uint8>& more)
    {
        bytes.insert (bytes.end(), more.begin(), more.end());
        return *this;
    }

    juce::MemoryBlock block() const { return { bytes.data(), bytes.size() }; }

    bool writeTo (const juce::File& file) const { return file.replaceWithData (bytes.data(), bytes.size()); }
};

/** Events of one track: a note of `ticks` length on a channel (1..16), then the end of track. */
inline std::vector<juce::uint8> noteTrack (int channel = 1, int note = 60, juce::uint8 ticks = 0x60)
{
    const auto on = (juce::uint8) (0x90 + channel - 1), off = (juce::uint8) (0x80 + channel - 1);
    return { 0x00, on, (juce::uint8) note, 100, ticks, off, (juce::uint8) note, 0, 0x00, 0xff, 0x2f, 0x00 };
}
} // namespace glimmerkey::test
