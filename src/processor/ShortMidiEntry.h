#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace glimmerkey::processor
{
/** Whether a MIDI buffer entry is a channel or system message (at most three bytes): the only
    kind the block path reads. Longer entries are SysEx, and making a juce::MidiMessage of one
    allocates, so audio-thread loops skip them or pass their bytes on as they are. */
inline bool isShortMidiEntry (const juce::MidiMessageMetadata& metadata) noexcept
{
    return metadata.numBytes <= 3;
}
} // namespace glimmerkey::processor
