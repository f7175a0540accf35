#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class SoundFontPlayer;

namespace glimmerkey::tools
{
/** Renders a whole MIDI file through the SoundFont player offline. The player plays one preset at
    a time and takes no program changes, so the file is split by program (channel 10 by the drum
    bank) and each part rendered with its preset selected, from silence and default channels; the
    parts are summed. A note-off goes to the part its note-on went to, a channel's controllers and
    wheel to every part still sounding on it, and a part taking over a channel starts from the
    channel's controllers and wheel as they stand. */
class ProgramRender
{
public:
    static juce::AudioBuffer<float> render (SoundFontPlayer& player, const juce::MidiFile& midi, double sampleRate);
};
} // namespace glimmerkey::tools
