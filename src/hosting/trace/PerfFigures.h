#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <climits>

namespace glimmerkey::hosting
{
/** One second of the audio path's figures, as a trace line reads them. */
struct PerfSecond
{
    float worstBlockMs = 0.0f, longestRebuildMs = 0.0f, outputPeak = 0.0f, longestPaintMs = 0.0f, longestTimerMs = 0.0f;
    int blocks = 0, blocksOverBudget = 0, rebuilds = 0, outputSteps = 0;
    int smallestBlock = INT_MAX; ///< INT_MAX when no block ran
};

/** A step detected in the plug-in's own output, with the preview messages of its block. */
struct PerfStep
{
    struct Message
    {
        int kind = 0; ///< 0 unknown, 1 note on, 2 note off, 3 bend, 4 pressure, 5 controller, 6 other
        int data1 = 0, data2 = 0;
    };

    int blockSize = 0, position = 0, numMessages = 0;
    std::array<float, 8> samples {};
    std::array<Message, 12> messages {};
    bool playing = false;
};

/** The processor's performance figures while the trace is on: written by the audio thread with
    relaxed atomics, read and reset by the window's timer. With the trace off the audio thread only
    tests `enabled`. */
struct PerfFigures
{
    std::atomic<bool> enabled { false };

    // Decaying peaks (max(previous x 0.995, new)), in ms.
    std::atomic<float> audioBlock { 0 }, audioSynth { 0 }, audioFx { 0 }, audioEngine { 0 }, audioExpand { 0 };
    std::atomic<float> uiTick { 0 }, paintTotal { 0 };

    std::atomic<int> overruns { 0 };
    std::atomic<float> overrunMeter { 0 };
    std::atomic<int> lastBlockSize { 0 };

    // The current second.
    std::atomic<float> worstBlockMs { 0 }, longestRebuildMs { 0 }, outputPeak { 0 }, longestPaintMs { 0 }, longestTimerMs { 0 };
    std::atomic<int> blocks { 0 }, blocksOverBudget { 0 }, rebuilds { 0 }, outputSteps { 0 };
    std::atomic<int> smallestBlock { INT_MAX };

    static constexpr int maxSteps = 6;
    std::array<PerfStep, maxSteps> steps {};
    std::atomic<int> stepCount { 0 };

    /** A processed block: blocks shorter than 16 samples are not timed. Audio thread. */
    void recordBlock (int numSamples, double sampleRate, float elapsedMs) noexcept;
    /** A note-list rebuild of the engine. Audio thread. */
    void recordRebuild (float elapsedMs) noexcept;
    /** The window's paint and timer callback (message thread). */
    void recordPaint (float elapsedMs) noexcept;
    void recordTimerCallback (float elapsedMs) noexcept;

    /** Reads the second's figures and starts the next one (the smallest block back to INT_MAX). */
    PerfSecond takeSecond() noexcept;

    /** Back to zero when the trace starts: peaks (all but the UI tick), overruns and the second. */
    void resetForTrace() noexcept;

    static void decay (std::atomic<float>& peak, float value) noexcept;
    static void raise (std::atomic<float>& maximum, float value) noexcept;
};
} // namespace glimmerkey::hosting
