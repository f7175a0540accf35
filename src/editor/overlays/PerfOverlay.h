#pragma once

#include "editor/paint/PaintScene.h"

#include <array>

namespace glimmerkey::editor
{
/** The performance overlay over the roll's lower right (F10): the block's timings and load, the
    window's paint and tick times, the frame rate, the voices, the latency, the trace's newest
    line, and how to close it or copy the report. */
struct PerfOverlay
{
    /** What the overlay shows, read from the processor's probe (atomics the audio thread writes),
        the roll's paint timings and the trace session. Times are decaying peaks in ms. */
    struct Figures
    {
        float blockMs = 0.0f, synthMs = 0.0f, fxMs = 0.0f, engineMs = 0.0f, expandMs = 0.0f;
        int overruns = 0;
        float overrunMeter = 0.0f;
        double sampleRate = 0.0;
        int blockSize = 0; ///< the newest block's, else the configured one
        float paintMs = 0.0f;
        std::array<float, 11> paintPhases {};
        float uiTickMs = 0.0f, fps = 0.0f;
        int voices = 0, notes = 0;
        int latencySamples = 0, synthLatencySamples = 0;
        int traceLines = 0;
        juce::String newestTraceLine;
    };

    static Figures figures (EditorContext& ctx);
    /** The audio block time as a share of the block's own duration, in percent. */
    static float loadPercent (const Figures& f);
    /** The outline: red while overruns are active or above 90 % load, amber above 50 %, else green. */
    static juce::Colour outlineColour (float loadPercent, float overrunMeter);
    /** The overlay's text, line by line. */
    static juce::StringArray lines (const Figures& f);
    static juce::StringArray lines (EditorContext& ctx) { return lines (figures (ctx)); }
    /** Its box for a number of lines inside the roll's rectangle. */
    static juce::Rectangle<int> boxFor (juce::Rectangle<int> roll, int numLines, float scale);

    static juce::Rectangle<int> paintOverlay (juce::Graphics& g, PaintScene& scene);
};
} // namespace glimmerkey::editor
