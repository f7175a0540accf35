#pragma once

#include "editor/paint/PaintScene.h"

namespace glimmerkey::editor
{
/** The performance overlay over the roll's lower right (F10): the block's timings and load, the
    window's frame rate and tick time, the voices, the latency, and how to close it or copy the
    report. */
struct PerfOverlay
{
    /** The outline: red while overruns are active or above 90 % load, amber above 50 %, else green. */
    static juce::Colour outlineColour (float loadPercent, float overrunMeter);
    /** The overlay's text, line by line. */
    static juce::StringArray lines (EditorContext& ctx);
    /** Its box for a number of lines inside the roll's rectangle. */
    static juce::Rectangle<int> boxFor (juce::Rectangle<int> roll, int numLines, float scale);

    static juce::Rectangle<int> paintOverlay (juce::Graphics& g, PaintScene& scene);
};
} // namespace glimmerkey::editor
