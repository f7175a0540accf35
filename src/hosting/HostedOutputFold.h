#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace glimmerkey::hosting
{
/** Storage for an instrument that needs more output channels than the buffer it renders into,
    and the fold of its extra outputs onto the first two channels. Every per-length view over the
    storage is built in advance, so the audio thread gets a buffer of exactly the block's length
    without allocating. */
class HostedOutputFold
{
public:
    /** Message thread, while the audio thread cannot render (the gate is closed). */
    void prepare (int outputChannels, int blockSize);

    int outputs() const noexcept { return outputChannels; }

    /** The storage as a buffer of `numSamples` samples, or null when it cannot take that many. */
    juce::AudioBuffer<float>* view (int numSamples) noexcept;

    /** Writes `rendered` (a view) into `buffer` from `startSample` on: the channels the buffer has
        are copied, then outputs 3, 5, 7 … are added to the first channel and 4, 6, 8 … to the
        second, each at gain 1. */
    static void foldInto (juce::AudioBuffer<float>& buffer, int startSample, const juce::AudioBuffer<float>& rendered) noexcept;

private:
    juce::AudioBuffer<float> scratch;
    std::vector<juce::AudioBuffer<float>> views;
    int outputChannels = 2;
};
} // namespace glimmerkey::hosting
