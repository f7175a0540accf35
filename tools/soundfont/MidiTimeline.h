#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace glimmerkey::tools
{
/** Every track of a MIDI file merged into one sequence timed in seconds, note-ons paired with
    their note-offs. */
class MidiTimeline
{
public:
    static juce::MidiMessageSequence inSeconds (const juce::MidiFile& file);
};
} // namespace glimmerkey::tools
