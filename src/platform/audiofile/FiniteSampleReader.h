#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace glimmerkey::platform
{
/** A reader of floating-point samples that hands on only finite, bounded ones: a float WAV can
    hold NaNs, infinities and values near the float range, which a sampler voice would carry
    through every gain and sum into a render and an exported file. A NaN becomes silence, anything
    else is held to +-maxMagnitude. */
class FiniteSampleReader : public juce::AudioFormatReader
{
public:
    /** 36 dB over full scale: no recording comes near it, and a voice's gains and sums of many
        voices stay far inside the float range. */
    static constexpr float maxMagnitude = 64.0f;

    explicit FiniteSampleReader (std::unique_ptr<juce::AudioFormatReader> source);

    bool readSamples (int* const* destSamples, int numDestChannels, int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                      int numSamples) override;

    /** Makes the samples finite and bounded, in place. */
    static void clean (float* samples, int count) noexcept;

private:
    std::unique_ptr<juce::AudioFormatReader> source;
};
} // namespace glimmerkey::platform
