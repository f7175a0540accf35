#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <cstring>

namespace glimmerkey::processor
{
/** A short MIDI message held by value, so queues between threads copy it without allocating.
    Messages longer than its eight bytes (long system-exclusive data) do not fit and are refused. */
struct RawMidiEvent
{
    static constexpr int maxBytes = 8;

    std::uint8_t bytes[maxBytes] {};
    std::uint8_t size = 0;
    int samplePosition = 0;
    double timeStamp = 0.0;

    /** Fills `out` from raw bytes; false when they are empty or too long. */
    static bool fromBytes (const std::uint8_t* data, int numBytes, int samplePosition, double timeStamp,
                           RawMidiEvent& out) noexcept
    {
        if (data == nullptr || numBytes <= 0 || numBytes > maxBytes)
            return false;
        std::memcpy (out.bytes, data, (size_t) numBytes);
        out.size = (std::uint8_t) numBytes;
        out.samplePosition = samplePosition;
        out.timeStamp = timeStamp;
        return true;
    }

    static bool fromMessage (const juce::MidiMessage& m, int samplePosition, RawMidiEvent& out) noexcept
    {
        return fromBytes (m.getRawData(), m.getRawDataSize(), samplePosition, m.getTimeStamp(), out);
    }

    /** Building a message of at most eight bytes does not allocate. */
    juce::MidiMessage toMessage() const
    {
        return juce::MidiMessage (bytes, (int) size, timeStamp);
    }

    bool sameBytesAs (const std::uint8_t* data, int numBytes) const noexcept
    {
        return numBytes == (int) size && std::memcmp (bytes, data, (size_t) numBytes) == 0;
    }

    /** Messages a full queue must still let through, so no note can hang: note-offs (and
        note-ons of velocity 0), all-sound-off, reset-controllers, all-notes-off and a centred bend. */
    bool mustNotBeDropped() const noexcept
    {
        if (size == 0)
            return false;
        const auto status = bytes[0] & 0xF0;
        if (status == 0x80)
            return true;
        if (status == 0x90)
            return size >= 3 && bytes[2] == 0;
        if (status == 0xB0)
            return size >= 2 && bytes[1] >= 120 && bytes[1] <= 123;
        if (status == 0xE0)
            return size >= 3 && bytes[1] == 0 && bytes[2] == 0x40;
        return false;
    }
};
} // namespace glimmerkey::processor
