#include "platform/audiofile/FiniteSampleReader.h"

#include <cmath>

namespace glimmerkey::platform
{
FiniteSampleReader::FiniteSampleReader (std::unique_ptr<juce::AudioFormatReader> s)
    : AudioFormatReader (nullptr, s->getFormatName()), source (std::move (s))
{
    sampleRate = source->sampleRate;
    bitsPerSample = source->bitsPerSample;
    lengthInSamples = source->lengthInSamples;
    numChannels = source->numChannels;
    usesFloatingPointData = source->usesFloatingPointData;
}

bool FiniteSampleReader::readSamples (int* const* destSamples, int numDestChannels, int startOffsetInDestBuffer,
                                      juce::int64 startSampleInFile, int numSamples)
{
    const bool ok = source->readSamples (destSamples, numDestChannels, startOffsetInDestBuffer, startSampleInFile, numSamples);
    // Integer samples are finite already; the library's float readers fill the same buffers with floats.
    if (usesFloatingPointData && numSamples > 0)
        for (int channel = 0; channel < numDestChannels; ++channel)
            if (destSamples[channel] != nullptr)
                clean (reinterpret_cast<float*> (destSamples[channel]) + startOffsetInDestBuffer, numSamples);
    return ok;
}

void FiniteSampleReader::clean (float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const float x = samples[i];
        // A NaN fails both comparisons; infinities are held like any other value past the bound.
        samples[i] = x >= -maxMagnitude ? (x <= maxMagnitude ? x : maxMagnitude) : (x < 0.0f ? -maxMagnitude : 0.0f);
    }
}
} // namespace glimmerkey::platform
