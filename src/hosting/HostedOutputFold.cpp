/*
 * Gives an instrument with many outputs a buffer wide enough to render into, then mixes the result
 * into the caller's buffer. Preparing allocates the storage and one view per block length, so that
 * fetching a view is only a bounds check and a lookup.
 */
#include "hosting/HostedOutputFold.h"

namespace glimmerkey::hosting
{
void HostedOutputFold::prepare (int outputs, int blockSize)
{
    outputChannels = juce::jmax (2, outputs);
    scratch.setSize (outputChannels, juce::jmax (0, blockSize));
    scratch.clear();
    views.clear();
    if (blockSize <= 0)
        return;
    // Entry k refers to k samples of every output; entry 0 stays empty.
    views.resize ((size_t) blockSize + 1);
    // The views point into the scratch memory, so they must be rebuilt whenever it is resized.
    for (int k = 1; k <= blockSize; ++k)
        views[(size_t) k] = juce::AudioBuffer<float> (scratch.getArrayOfWritePointers(), outputChannels, k);
}

juce::AudioBuffer<float>* HostedOutputFold::view (int numSamples) noexcept
{
    // With a block size of 512, lengths 1 to 512 pass; before preparation the list is empty and
    // every length gives null.
    if (numSamples <= 0 || (size_t) numSamples >= views.size() || scratch.getNumChannels() < outputChannels
        || scratch.getNumSamples() < numSamples)
        return nullptr;
    return &views[(size_t) numSamples];
}

void HostedOutputFold::foldInto (juce::AudioBuffer<float>& buffer, int startSample,
                                 const juce::AudioBuffer<float>& rendered) noexcept
{
    const int n = rendered.getNumSamples();
    const int c = buffer.getNumChannels();
    const int outputs = rendered.getNumChannels();
    const bool silent = rendered.hasBeenCleared();
    for (int k = 0; k < c && k < outputs; ++k)
    {
        if (silent)
            buffer.clear (k, startSample, n);
        else
            buffer.copyFrom (k, startSample, rendered, k, 0, n);
    }
    if (silent)
        return;
    // With six outputs, indices 2 and 4 go to the first channel, 3 and 5 to the second; a mono
    // buffer gets only the even ones.
    for (int k = 2; k < outputs; k += 2)
    {
        buffer.addFrom (0, startSample, rendered, k, 0, n);
        if (k + 1 < outputs && c > 1)
            buffer.addFrom (1, startSample, rendered, k + 1, 0, n);
    }
}
} // namespace glimmerkey::hosting
