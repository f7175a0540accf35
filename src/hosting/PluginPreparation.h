#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace glimmerkey::hosting
{
/** Prepares a hosted plug-in at a rate and block size the way a host's player does: released
    first, because a VST3 instance that is still active ignores a prepare that comes with the new
    rate already set. Message thread; callers run it inside a fault guard. */
inline void preparePlugin (juce::AudioProcessor& plugin, double sampleRate, int blockSize)
{
    plugin.releaseResources();
    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
}
} // namespace glimmerkey::hosting
