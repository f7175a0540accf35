#pragma once

#include "processor/BeatTickRing.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

namespace glimmerkey::processor
{

/** The metronome: a MIDI click on each beat (with the beat events the window shows) and the audio
    click players that the piano roll starts for the count-in and at transport start. */
class Metronome
{
public:
    /** What the MIDI click needs of the block. */
    struct Block
    {
        double startBeat = 0.0;
        double lengthBeats = 0.0;
        int numSamples = 0;
        bool playing = false;
        bool rollPreviewRunning = false;
        double tempo = 120.0;
        double sampleRate = 44100.0;
        int numerator = 4;
        int denominator = 4;
    };

    Metronome();

    /** Builds the two synthesised tone clicks (150 ms) for the rate; reallocates only when the length changes. */
    void synthesiseClicks (double sampleRate);
    /** Writes the block's click note-on/off and publishes the beat event. Audio thread. */
    void processMidiClick (juce::MidiBuffer& output, const Block& block) noexcept;
    /** Sends a click note-off still waiting (stop, panic, output off). */
    void flushPendingNoteOff (juce::MidiBuffer& output, int samplePosition) noexcept;
    bool hasPendingNoteOff() const noexcept { return pendingOffWait >= 0; }

    /** Message thread: starts the accent (downbeat) or normal click player at the offset. */
    void startClick (bool accent, int startOffset = 0) noexcept;
    /** Adds the running click players into every output channel. Audio thread. */
    void mixAudioClicks (juce::AudioBuffer<float>& audio, int numSamples) noexcept;

    const juce::AudioBuffer<float>& clickBuffer (bool synthesised, bool accent) const noexcept;
    double sampledClickRate() const noexcept { return sampledRate; }

    /** Each beat as the window shows it, stamped with when it is heard. */
    BeatTickRing beatTicks;

    // Settings (saved with the state).
    std::atomic<bool> midiClickOn { false };
    std::atomic<int> midiClickChannel { 16 }, midiClickNote { 69 };
    std::atomic<float> volume { 1.0f };
    std::atomic<int> sound { 2 };
    std::atomic<double> clickLatencyMs { 0.0 };

private:
    struct Player
    {
        std::atomic<int> position { -1 };
        std::atomic<int> startOffset { 0 };
    };

    void publishBeat (const Block& block, int clickSample, int beatInBar, int beatsInBar) noexcept;
    static void synthesiseTone (juce::AudioBuffer<float>& buffer, double rate, double frequency);

    juce::AudioBuffer<float> sampledAccent, sampledNormal, synthAccent, synthNormal;
    double sampledRate = 44100.0;
    Player accentPlayer, normalPlayer;
    int lastClickedBeat = -1;
    int pendingOffWait = -1, pendingOffNote = 0, pendingOffChannel = 16;
};

} // namespace glimmerkey::processor
