#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

/** The recorder of MIDI and audio input. Until the voice engine is built it keeps the audio it is
    fed and the block beats it is told, and analyses nothing; the processor's calls are in place. */
class InputRecorder
{
public:
    InputRecorder() = default;

    /** Stores the rate and sizes the one-channel input buffer; false for a rate of 0 or below. */
    bool prepare (double sampleRate, bool flag);
    bool isActive() const noexcept { return active.load(); }
    void setActive (bool shouldBeActive) noexcept { active.store (shouldBeActive); }

    /** Audio thread: adds the samples to the recorder's input. */
    void feedInput (const float* const* channels, int numChannels, int numSamples) noexcept;
    /** Audio thread: records the beat with the running sample count, so takes sit on the beat grid. */
    void markBlockBeat (double beat) noexcept;

    int64_t samplesFed() const noexcept { return fedSamples.load(); }
    double lastMarkedBeat() const noexcept { return lastBeat.load(); }
    double getSampleRate() const noexcept { return sampleRate; }

    // The live analysis: the processor stops it when the sample rate changes.
    std::atomic<bool> analysisRunning { false };
    std::atomic<bool> analysisReady { false };
    double analysisRate = 0.0;
    void stopAnalysis (int) { analysisRunning = false; analysisReady = false; }

private:
    struct BeatMark
    {
        double beat = 0.0;
        int64_t sample = 0;
    };

    std::atomic<bool> active { false };
    double sampleRate = 0.0;
    juce::AudioBuffer<float> input;
    std::atomic<int64_t> fedSamples { 0 };
    std::atomic<double> lastBeat { 0.0 };
    std::array<BeatMark, 1024> beatMarks {};
    int beatMarkWrite = 0;
};
