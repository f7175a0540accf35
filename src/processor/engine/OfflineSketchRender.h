#pragma once

#include "model/NoteSequence.h"

#include <juce_audio_basics/juce_audio_basics.h>

class BuiltInSynth;

namespace glimmerkey::processor
{
/** A sketch played offline: the MIDI the playback engine makes of its notes (MPE output, chopped
    notes expanded) at a fixed tempo, and that MIDI rendered through the built-in synthesiser.
    Used by offline renders and tests; any thread that is not the audio thread (it allocates),
    and not while the same synthesiser renders elsewhere. */
class OfflineSketchRender
{
public:
    struct Settings
    {
        double sampleRate = 48000.0;
        double bpm = 120.0;
        /** Block length of the engine and the synthesiser: the engine ends notes at block starts. */
        int blockSize = 512;
        int mpeBendRange = 48;
        /** Audio kept after the last block, for release tails. */
        double tailSeconds = 0.5;
    };

    /** The MIDI of the notes between two beats (positions from 0, one block after `endBeat`
        releasing every voice). */
    static juce::MidiBuffer midiFor (const model::NoteSequence& sequence, double startBeat, double endBeat,
                                     const Settings& settings);

    /** Prepares the synthesiser for the rate, hands it the tempo and the MPE bend range, and renders
        the notes between two beats plus the tail. */
    static juce::AudioBuffer<float> renderThroughSynth (BuiltInSynth& synth, const model::NoteSequence& sequence,
                                                        double startBeat, double endBeat, const Settings& settings);

    /** Samples of the stretch between two beats at the settings' rate and tempo. */
    static int samplesBetween (double startBeat, double endBeat, const Settings& settings) noexcept;
};
} // namespace glimmerkey::processor
