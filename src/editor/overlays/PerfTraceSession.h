#pragma once

#include "hosting/trace/PerfTrace.h"
#include "pianoroll/core/RollPaintTimings.h"

#include <cstdint>

namespace glimmerkey::editor
{
struct EditorContext;

/** The performance trace while F10's overlay is on: a line per second in perf-trace.txt from the
    processor's timing probe and the window's own figures, and the report that C copies. */
class PerfTraceSession
{
public:
    explicit PerfTraceSession (EditorContext& context) : ctx (context) {}
    ~PerfTraceSession();

    /** Clears the figures, writes the file's header and switches the probe on. */
    void start();
    /** Switches the probe off; the file stays. */
    void stop();
    /** Every timer tick while the trace is on: a line once a second has passed. */
    void tick();
    juce::String report() const;
    /** The editor's timer callback took `ms` (called only while the trace is on). */
    void recordTimerCallback (double ms) noexcept;

    const hosting::PerfTrace& trace() const noexcept { return lines; }
    /** The roll's paint times while the trace is on (decaying peaks). */
    const pianoroll::RollPaintTimings& paintTimes() const noexcept { return paintTimings; }
    /** The decaying peak of the editor's timer callback. */
    float uiTickPeak() const noexcept { return uiTickPeakMs; }

private:
    hosting::PerfTrace::Setting setting() const;
    /** Switches the rebuild timing of the sequences the engine plays on or off. */
    void timeRebuilds (bool on);

    EditorContext& ctx;
    hosting::PerfTrace lines;
    double previousTickMs = 0.0, gapMs = 0.0, lastLineMs = 0.0;
    std::uint64_t previousPublish = 0;
    int publishes = 0;
    pianoroll::RollPaintTimings paintTimings;
    float uiTickPeakMs = 0.0f, longestTimerMs = 0.0f;
    std::int64_t blocksBefore = 0, missesBefore = 0, clicksBefore = 0;
};
} // namespace glimmerkey::editor
