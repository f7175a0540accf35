#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace glimmerkey::instruments
{
/** The output stage of the built-in sampler and SoundFont player: a per-sample glide of the output
    gain toward its target, then a soft clip of every sample above 0.8 that keeps the output
    below 1. */
class SoftClipOutput
{
public:
    /** The soft clip of one sample: above 0.8 in magnitude, 0.8 + 0.2 tanh(5 (|x| - 0.8)). */
    static float clip (float x) noexcept;

    /** Glides `currentGain` toward `targetGain` by `coefficient` of the distance per sample,
        scales channels 0 and 1 of the buffer by it, and soft clips them. */
    static void apply (juce::AudioBuffer<float>& audio, float& currentGain, float targetGain, float coefficient) noexcept;
};
} // namespace glimmerkey::instruments
