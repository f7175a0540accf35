#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class SoundFontPlayer;

namespace glimmerkey::tools
{
/** Renders a whole MIDI file through the SoundFont player offline. The player plays one preset at
    a time and takes no program changes, so the file is split by program (channel 10 by the drum
    bank) and each part rendered with its preset selected; the parts are summed. */
class ProgramRender
{
public:
    static juce::AudioBuffer<float> render (SoundFontPlayer& player, const juce::MidiFile& midi, double sampleRate);
};
} // namespace glimmerkey::tools
