#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::views
{
/** What the sampler panel and its waveform editor remember between events; the sound lives in
    the sampler. */
struct SamplerPanelState
{
    /** The waveform marker a press took hold of. */
    enum class WaveDrag
    {
        none,
        playStart,
        playEnd,
        loopStart,
        loopEnd,
        crossfade
    };

    juce::Point<float> hover { -100.0f, -100.0f }; ///< design units; kept when the pointer leaves
    int activeControl = -1;
    float lastDragY = 0.0f;
    bool fileDragOver = false;
    juce::String status; ///< the last refused file's reason, empty after a good load

    int viewStart = 0, viewEnd = 0; ///< the waveform's view; an end of 0 or less is the sample's end
    WaveDrag waveDrag = WaveDrag::none;
    bool panning = false;
    float panAnchorX = 0.0f;
    int panAnchorStart = 0;
};
} // namespace glimmerkey::views
