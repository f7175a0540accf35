#pragma once

#include "hosting/trace/PerfTrace.h"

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

    /** Clears the figures, writes the file's header and switches the probe on. */
    void start();
    /** Switches the probe off; the file stays. */
    void stop();
    /** Every timer tick while the trace is on: a line once a second has passed. */
    void tick();
    juce::String report() const;

    const hosting::PerfTrace& trace() const noexcept { return lines; }

private:
    hosting::PerfTrace::Setting setting() const;

    EditorContext& ctx;
    hosting::PerfTrace lines;
    double previousTickMs = 0.0, gapMs = 0.0, lastLineMs = 0.0;
    std::uint64_t previousPublish = 0;
    int publishes = 0;
    std::int64_t blocksBefore = 0, missesBefore = 0, clicksBefore = 0;
};
} // namespace glimmerkey::editor
