#pragma once

#include "voice/engine/PercussiveTriggerEvent.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

namespace glimmerkey::processor
{

/** Eight voices playing one-shot samples: drum-kit pads 0..7, started by the percussive hits the
    voice analysis fires, and the voice panel's audition sample 8. The message thread fills the
    buffers under the spin flag; the audio thread only tries it. */
class OneShotPlayer
{
public:
    static constexpr int numBuffers = 9;
    static constexpr int numVoices = 8;

    /** Plays the pads of the hits published in `hits`. */
    explicit OneShotPlayer (const voice::PercussiveTriggerEvent& hits) noexcept : triggerEvent (hits) {}

    /** Message thread: starts a buffer on the first idle voice, else on the one that has played longest. */
    void startOneShot (int bufferIndex, float gain, bool exclusive) noexcept;
    /** Audio thread: consumes start requests and trigger events, then mixes the voices. */
    void process (juce::AudioBuffer<float>& audio, int numSamples) noexcept;

    /** Message thread: replaces a buffer's sample under the spin flag. */
    void setBuffer (int index, const juce::AudioBuffer<float>& sample);
    int bufferLength (int index) const noexcept { return lengths[(size_t) index].load(); }
    int voiceBuffer (int voice) const noexcept { return voices[(size_t) voice].buffer; }
    int voicePosition (int voice) const noexcept { return voices[(size_t) voice].position; }

    /** The voice panel's audition: a buffer index to start at gain 0.9, alone, at the next block. */
    std::atomic<int> startRequest { -1 };

private:
    struct Voice
    {
        int buffer = -1;
        int position = 0;
        float gain = 0.0f;
    };

    void startLocked (int bufferIndex, float gain, bool exclusive) noexcept;
    bool tryLock() noexcept;
    void lock() noexcept;
    void unlock() noexcept { spin.store (false, std::memory_order_release); }

    std::array<juce::AudioBuffer<float>, numBuffers> buffers;
    std::array<std::atomic<int>, numBuffers> lengths {};
    std::array<Voice, numVoices> voices;
    std::atomic<bool> spin { false };
    const voice::PercussiveTriggerEvent& triggerEvent;
    int lastTriggerCounter = 0;
};

/** The round-trip test tone of the latency test: 1 kHz, faded over its last 2 ms. */
class TestTone
{
public:
    /** Any thread: starts a tone of the given number of samples (the latency test asks for
        0.2 s) at the next block. */
    void start (int samples) noexcept { startRequest.store (juce::jmax (0, samples)); }
    /** What is left of the tone, counting a start not yet taken. */
    int remainingSamples() const noexcept
    {
        const int requested = startRequest.load();
        return requested >= 0 ? requested : remaining.load();
    }
    /** Audio thread: adds the tone to the first samples of the block. */
    void process (juce::AudioBuffer<float>& audio, int numSamples, double sampleRate) noexcept;

private:
    std::atomic<int> startRequest { -1 };
    std::atomic<int> remaining { 0 }; ///< written by the audio thread only
    double phase = 0.0;
};

} // namespace glimmerkey::processor
