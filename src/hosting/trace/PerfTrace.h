#pragma once

#include <juce_core/juce_core.h>

#include <array>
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

/** The performance trace: "perf-trace.txt" in the per-user data folder, one line per second while
    the trace is on, with the last 900 lines kept in memory for the report. Message thread. */
class PerfTrace
{
public:
    static juce::File file();

    /** Where the run happens, for the header and the report. */
    struct Setting
    {
        juce::String version = "0.9.10.1", wrapper, host, os;
        double sampleRate = 0.0;
        int blockSize = 0;
    };

    static juce::String header (const Setting& setting);

    /** One second: `clock` is the local time "%H:%M:%S". */
    static juce::String secondLine (const juce::String& clock, bool playing, const PerfSecond& second, double sampleRate,
                                    double gapMs, int publishes);
    static juce::String stepLine (const PerfStep& step);

    /** Empties the history and replaces the file with the header; false when it could not be written. */
    bool start (const Setting& setting);
    /** Keeps the line (without its step lines) in the history, and appends both to the file. */
    void append (const juce::String& line, const juce::StringArray& stepLines);

    const juce::StringArray& history() const noexcept { return lines; }

    /** The figures the report shows besides the trace's lines. */
    struct ReportFigures
    {
        Setting setting;
        int lastBlockSize = 0;
        std::array<float, 5> audioPeaks {}; ///< block, synth, fx, engine, expand
        int overruns = 0;
        float paintTotal = 0.0f;
        std::array<float, 11> paintPasses {};
        float uiTick = 0.0f;
        int notes = 0, voices = 0, editorWidth = 0, editorHeight = 0;
        juce::String synthName;
    };

    /** The plain-text report for the clipboard ("\n" line ends), with the newest 120 trace lines. */
    juce::String report (const ReportFigures& figures) const;

    static constexpr int historySize = 900;
    static constexpr int reportLines = 120;

private:
    juce::StringArray lines;
};
} // namespace glimmerkey::hosting
