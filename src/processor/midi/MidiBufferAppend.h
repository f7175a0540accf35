#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <cstring>

namespace glimmerkey::processor
{
/** Appends an event behind the last one of a MidiBuffer, where addEvent would place it when
    `sample` is not earlier than that event's, but without addEvent's walk over the buffer from
    its start to find the place (a copy of a block of thousands of events cost the square of
    them). The event is written in the layout JUCE stores it in: its sample, its size, its bytes.
    `bytes` are a message as a buffer stores it (an entry of another buffer, or a message of its
    own length). The buffer grows past the room reserved in it as with addEvent. */
inline void appendStoredEvent (juce::MidiBuffer& midi, const std::uint8_t* bytes, int numBytes, int sample) noexcept
{
    if (numBytes <= 0 || numBytes > 0xFFFF)
        return;
    std::uint8_t header[sizeof (std::int32_t) + sizeof (std::uint16_t)];
    const auto time = (std::int32_t) sample;
    const auto size = (std::uint16_t) numBytes;
    std::memcpy (header, &time, sizeof (time));
    std::memcpy (header + sizeof (time), &size, sizeof (size));
    midi.data.addArray (static_cast<const std::uint8_t*> (header), (int) sizeof (header));
    midi.data.addArray (bytes, numBytes);
}

/** What `to.addEvents (from, firstSample, -1, 0)` does when no event of `from` from `firstSample`
    on is earlier than the last of `to` (an empty `to`, or one whose events all come before):
    those events appended in order, each without a walk over `to`. */
inline void appendEventsFrom (juce::MidiBuffer& to, const juce::MidiBuffer& from, int firstSample) noexcept
{
    for (auto it = from.findNextSamplePosition (firstSample); it != from.cend(); ++it)
    {
        const auto metadata = *it;
        appendStoredEvent (to, metadata.data, metadata.numBytes, metadata.samplePosition);
    }
}
} // namespace glimmerkey::processor
