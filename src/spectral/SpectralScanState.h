#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The spectral scan layers kept by the processor. Until the scan is built no layer is audible;
    the block path's playback call is in place. */
class SpectralScanState
{
public:
    /** What the audio thread plays: whether an audible layer with regions exists and is soloed. */
    struct PlaybackSnapshot
    {
        bool hasAudibleLayer = false;
        bool soloed = false;
    };

    SpectralScanState() = default;

    /** Audio thread: the current playback snapshot, held until `releasePlayback`. */
    const PlaybackSnapshot* acquirePlayback() noexcept { return &idle; }
    void releasePlayback() noexcept {}
    /** Audio thread: adds the audible layer's audio for the block starting at the beat. */
    void renderLayer (juce::AudioBuffer<float>&, double, double) noexcept {}

private:
    PlaybackSnapshot idle;
};
