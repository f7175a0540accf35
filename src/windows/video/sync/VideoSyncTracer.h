#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace glimmerkey::windows
{
/** One sync tick as the trace keeps it: fixed size, no allocation. */
struct VideoSyncTraceRecord
{
    static constexpr std::int32_t notIssued = 2147483647;

    double tickEntry = 0, beatRead = 0, syncCall = 0, beat = 0, bpm = 0, target = 0, enginePos = 0, drift = 0, driftTol = 0,
           discResidual = 0, discTol = 0, cooldownLeft = 0, seekTo = 0, framesRendered = 0, framesDropped = 0, jitter = 0,
           frameDelay = 0, statAge = -1;
    float queryCostMs = 0;
    std::int32_t hrSeek = notIssued, hrPlay = notIssued, hrPause = notIssued, statResult = notIssued, statVariantType = -1,
                 readyState = -1;
    std::array<std::uint16_t, 10> events {};
    std::uint8_t state = 0, origin = 0, reason = 0, edge = 0, clock = 0;
    bool playing = false, enginePlaying = false, paused = false, ended = false, seeking = false, cmdSeek = false,
         cmdPlay = false, cmdPause = false, discontinuity = false;
};

/** The engine's state as the trace samples it: flags every tick, statistics at most every 0.25 s. */
struct VideoEngineSnapshot
{
    bool valid = false, paused = false, ended = false, seeking = false;
    std::int32_t readyState = -1;
    std::array<std::uint16_t, 10> events {};
};

/** The video window's diagnostic recorder: while on, every sync tick appends one record to a
    ring of 8192 in memory; on request the ring goes, oldest first, to a CSV file with a report in
    its head, written on a thread of its own. Costs nothing while off. Message thread only (the
    writer owns its copy). */
struct VideoSyncTracer
{
    static constexpr int capacity = 8192;
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();

    bool enabled = false;
    double tickEntry = 0.0, beatRead = 0.0;
    VideoEngineSnapshot snapshot;
    double framesRendered = nan, framesDropped = nan, jitter = nan, frameDelay = nan;
    std::int32_t statResult = VideoSyncTraceRecord::notIssued, statVariantType = -1;
    double lastStatsTime = -1.0;
    std::array<std::int32_t, 9> seeksByReason {};
    double lastDrift = 0.0;
    std::vector<VideoSyncTraceRecord> ring;
    std::int32_t writeIndex = 0, count = 0;

    /** On: a new recording (the ring is allocated once); off: the records stay for export. */
    void setEnabled (bool on);
    /** The next record, reset to its fresh values, for the caller to fill at once. */
    VideoSyncTraceRecord& push() noexcept;
    /** The records, oldest first. */
    std::vector<VideoSyncTraceRecord> ordered() const;

    /** Copies the ring and starts the writer on its own thread; returns the file it writes. The
        file is created empty here, so two exports in the same second never share a name. */
    juce::File exportCsv (const juce::StringArray& reportLines) const;

    /** "video_sync_trace_" + the local time + ".csv" in `folder`, with "_2", "_3"... before ".csv"
        while such a file exists; the file is created (empty). */
    static juce::File createTraceFile (const juce::File& folder, juce::Time now);
    /** The whole CSV text: the report, the four legend lines, the header and one row per record. */
    static void writeCsv (juce::OutputStream& out, const std::vector<VideoSyncTraceRecord>& records,
                          const juce::StringArray& reportLines);
    static const char* columnLine() noexcept;
    /** The folder the traces go to (the per-user data folder). */
    static juce::File traceFolder();
};
} // namespace glimmerkey::windows
