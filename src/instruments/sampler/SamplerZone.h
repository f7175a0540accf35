#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <memory>

namespace glimmerkey::instruments
{
/** The sampler's loaded sound and its playback settings: one immutable record, replaced as a
    whole (copy, change, publish) while a render plays from the record that was current when its
    block began. Copies share the decoded file; each has its own crossfade buffer. */
struct SamplerZone
{
    std::shared_ptr<const juce::AudioBuffer<float>> buffer;
    const float* left = nullptr;
    const float* right = nullptr; ///< null for a one-channel file
    double sampleRate = 44100.0;
    int rootNote = 60;
    int fineCents = 0;
    int length = 0;
    int numChannels = 1;
    juce::String name;
    /** The file the sound came from: kept in the record so a save reads path and zone together. */
    juce::String filePath;
    int loopMode = 0; ///< 0 one-shot, 1 loop, 2 ping-pong
    int loopStart = 0, loopEnd = 0;
    int crossfade = 512;
    int playStart = 0;
    int playEnd = 0; ///< 0: the whole file
    juce::AudioBuffer<float> crossfadeBuffer;

    /** Sample i of channel 0 or 1 (0 outside the file; channel 1 is channel 0 for a mono file). */
    float sample (int channel, int i) const noexcept
    {
        if (i < 0 || i >= length)
            return 0.0f;
        return (channel != 0 && right != nullptr ? right : left)[i];
    }

    /** Rebuilds the equal-power loop crossfade for the current loop and crossfade length. */
    void rebuildCrossfade();
    /** The zero crossing of channel 0 nearest `position` within 256 samples, or `position`. */
    int findZeroCrossing (int position) const noexcept;
};
} // namespace glimmerkey::instruments
