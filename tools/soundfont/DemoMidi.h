#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace glimmerkey::tools
{
/** A short General MIDI piece for comparing SoundFont players: single notes in turn on several
    programs (piano, organ, guitar, bass, strings, brass, reed, flute, a drum hit), held long enough
    to measure, then a sustained string note bent slowly up by 2 semitones and back. */
class DemoMidi
{
public:
    static juce::MidiFile make();
    /** A dense piece for timing renderers: 64 string notes held together for 20 s on eight
        channels, each channel under a slow bend. */
    static juce::MidiFile makeDense();
    /** One note alone on each of the General MIDI `programs` in turn, on channel 1 (keys 48, 60
        and 72 by turns, velocity 100, held a second, 0.6 s apart): a program's layered presets,
        one note each, for comparing held pitch and level (a program named three times plays
        all three keys). */
    static juce::MidiFile makePrograms (const std::vector<int>& programs);
};
} // namespace glimmerkey::tools
