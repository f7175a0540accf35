#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <initializer_list>
#include <utility>

namespace glimmerkey::test
{
/** A MIDI buffer from (sample position, message) pairs. */
inline juce::MidiBuffer midiEvents (std::initializer_list<std::pair<int, juce::MidiMessage>> events)
{
    juce::MidiBuffer buffer;
    for (const auto& [at, message] : events)
        buffer.addEvent (message, at);
    return buffer;
}
} // namespace glimmerkey::test
