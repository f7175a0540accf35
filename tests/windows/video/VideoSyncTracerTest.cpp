/*
 * Exercises the trace recorder in three parts: the fixed ring of records, the CSV text built from
 * them, and the naming of export files. Records go in through push(), come out through ordered()
 * with the oldest first, and are passed to writeCsv() together with the report lines. The row
 * checks address columns by number, so adding or moving a column means renumbering them along with
 * the expected default row.
 */
#include "windows/video/sync/VideoSyncTracer.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using windows::VideoSyncTraceRecord;
using windows::VideoSyncTracer;

namespace
{
// Goes through a memory stream, so no disk is involved. Carriage returns are rejected before the
// split, since fromLines() would swallow them unnoticed, and trimEnd() drops the last newline so
// that it can't add an empty line to the count.
juce::StringArray csvLines (const std::vector<VideoSyncTraceRecord>& records, const juce::StringArray& report)
{
    juce::MemoryOutputStream out;
    VideoSyncTracer::writeCsv (out, records, report);
    EXPECT_FALSE (out.toString().contains ("\r"));
    return juce::StringArray::fromLines (out.toString().trimEnd());
}
} // namespace

TEST (VideoSyncTracer, TheRingKeepsTheNewest8192OldestFirst)
{
    VideoSyncTracer tracer;
    tracer.setEnabled (true);
    // 10000 pushes into 8192 slots overwrite the first 1808, so the oldest survivor carries beat
    // 1809.
    for (int i = 1; i <= 10000; ++i)
        tracer.push().beat = i;
    EXPECT_EQ (tracer.count, 8192);
    const auto records = tracer.ordered();
    ASSERT_EQ (records.size(), 8192u);
    EXPECT_EQ (records.front().beat, 1809.0);
    EXPECT_EQ (records.back().beat, 10000.0);

    // Off keeps the records for export; on again starts a new recording.
    tracer.setEnabled (false);
    EXPECT_EQ (tracer.ordered().size(), 8192u);
    tracer.setEnabled (true);
    EXPECT_EQ (tracer.count, 0);
    tracer.push().beat = 7;
    ASSERT_EQ (tracer.ordered().size(), 1u);
    EXPECT_EQ (tracer.ordered().front().beat, 7.0);
}

TEST (VideoSyncTracer, CsvHasTheReportLegendColumnsAndOneRowPerRecord)
{
    VideoSyncTraceRecord fresh;
    VideoSyncTraceRecord full;
    full.tickEntry = 12.5;
    full.state = 0;
    full.clock = 3;
    full.beat = 4.25;
    full.bpm = 120.0;
    full.playing = true;
    full.cooldownLeft = 0.123456;
    full.hrSeek = 0;
    full.cmdSeek = true;
    full.queryCostMs = 0.25f;
    full.events[0] = 1;
    full.events[9] = 65535;
    full.statAge = 0.1;
    full.framesRendered = 1234567.0;
    full.framesDropped = std::numeric_limits<double>::quiet_NaN();
    full.jitter = std::numeric_limits<double>::infinity();

    const auto lines = csvLines ({ fresh, full }, { "first line", "records 2 of 8192" });
    // Two report lines, four legend lines (2 to 5), the column line and two records make nine.
    ASSERT_EQ (lines.size(), 9);
    EXPECT_EQ (lines[0], "# first line");
    EXPECT_EQ (lines[1], "# records 2 of 8192");
    EXPECT_TRUE (lines[2].startsWith ("# state: 0 step"));
    EXPECT_TRUE (lines[5].startsWith ("# ev_*: "));
    EXPECT_EQ (lines[6], VideoSyncTracer::columnLine());
    EXPECT_EQ (juce::StringArray::fromTokens (lines[6], ",", {}).size(), 49);

    const auto freshRow = juce::StringArray::fromTokens (lines[7], ",", {});
    ASSERT_EQ (freshRow.size(), 49);
    // A default record has to be distinguishable from one with real results: 2147483647 stands in
    // the result columns that have no value yet, and -1 in others where 0 would be a valid
    // reading.
    EXPECT_EQ (lines[7],
               "0.000000,0.000000,0.000000,0,0,0,0.000000,0.000,0,0.000000,0.000000,0,0,0,0,-1,0.000000,0.000000,0.000000,0.000000,0,"
               "0.0000,0,0,0,0.000000,2147483647,0,2147483647,0,2147483647,0.000,0,0,0,0,0,0,0,0,0,0,-1.000,2147483647,-1,0,0,"
               "0.000000,0.000000");
    const auto row = juce::StringArray::fromTokens (lines[8], ",", {});
    ASSERT_EQ (row.size(), 49);
    EXPECT_EQ (row[0], "12.500000");
    EXPECT_EQ (row[5], "3");
    EXPECT_EQ (row[6], "4.250000");
    EXPECT_EQ (row[7], "120.000");
    EXPECT_EQ (row[21], "0.1235");
    EXPECT_EQ (row[24], "1");
    EXPECT_EQ (row[26], "0");
    EXPECT_EQ (row[31], "0.250");
    // The ten event counters fill columns 32 to 41 in array order, so events[9] lands in 32 + 9 =
    // 41.
    EXPECT_EQ (row[32], "1");
    EXPECT_EQ (row[41], "65535");
    EXPECT_EQ (row[42], "0.100");
    EXPECT_EQ (row[45], "1.23457e+06");
    // NaN and infinity are both written as NaN.
    EXPECT_EQ (row[46], "NaN");
    EXPECT_EQ (row[47], "NaN");
}

TEST (VideoSyncTracer, TwoExportsInOneSecondGetTwoFiles)
{
    test::TempFolder folder;
    // juce::Time counts months from 0, so month 2 is March and the name contains 0309.
    const auto when = juce::Time (2024, 2, 9, 13, 5, 7);
    const auto first = VideoSyncTracer::createTraceFile (folder.get(), when);
    const auto second = VideoSyncTracer::createTraceFile (folder.get(), when);
    const auto third = VideoSyncTracer::createTraceFile (folder.get(), when);
    EXPECT_EQ (first.getFileName(), "video_sync_trace_20240309_130507.csv");
    EXPECT_EQ (second.getFileName(), "video_sync_trace_20240309_130507_2.csv");
    EXPECT_EQ (third.getFileName(), "video_sync_trace_20240309_130507_3.csv");
    EXPECT_TRUE (first.existsAsFile() && second.existsAsFile());
}
