/*
 * Checks the text that the performance trace writes, down to spacing and rounding. PerfTrace
 * formats a line for each second and one for each click, appends them to a file and to a bounded
 * history, and builds a report from given figures plus the newest history lines. The formatting
 * functions are static and need no running trace; append and report are tested after start, which
 * writes the file's header.
 */
#include "../HostingSandbox.h"

#include "hosting/trace/PerfTrace.h"

using namespace glimmerkey;
using hosting::PerfSecond;
using hosting::PerfTrace;

// The second block figure is the time budget of the smallest block: 128 samples at 48000 Hz are
// 2.67 ms. With no block at all it reads 0.00. The gap is rounded to whole milliseconds, 33.4 to
// 33, and the timer to tenths, 1.26 to 1.3.
TEST (PerfTrace, SecondLinesReadAsTheUserExpects)
{
    PerfSecond quiet; // no audio block in this second
    EXPECT_EQ (PerfTrace::secondLine ("12:00:01", false, quiet, 48000.0, 33.4, 0),
               "12:00:01 stop | blk 0.00/0.00 ms (0 blocks, min 0) miss 0 | rebuild 0 max 0.00 ms | clicks 0 peak 0.00"
               " || gap 33 ms, timer 0.0 ms, paint 0.0 ms | publishes 0");

    PerfSecond busy;
    busy.worstBlockMs = 1.5f;
    busy.blocks = 375;
    busy.smallestBlock = 128;
    busy.blocksOverBudget = 0;
    busy.rebuilds = 2;
    busy.longestRebuildMs = 0.25f;
    busy.outputPeak = 0.5f;
    busy.longestTimerMs = 1.26f;
    busy.longestPaintMs = 4.0f;
    EXPECT_EQ (PerfTrace::secondLine ("12:00:02", true, busy, 48000.0, 150.0, 3),
               "12:00:02 PLAY | blk 1.50/2.67 ms (375 blocks, min 128) miss 0 | rebuild 2 max 0.25 ms | clicks 0 peak 0.50"
               " || gap 150 ms, timer 1.3 ms, paint 4.0 ms | publishes 3  <<<"); // a long gap alone marks it

    // The gap is down to 10 ms here, so the mark can only come from the one block over budget.
    busy.blocksOverBudget = 1;
    EXPECT_TRUE (PerfTrace::secondLine ("x", true, busy, 48000.0, 10.0, 0).endsWith ("  <<<"));
}

TEST (PerfTrace, StepLinesNameThePreviewMessages)
{
    hosting::PerfStep step;
    step.blockSize = 512;
    step.position = 17;
    step.samples = { 0.0f, 0.5f, -0.25f, 1.0f, 0.0f, 0.0f, 0.0f, 0.12345f };
    EXPECT_EQ (PerfTrace::stepLine (step), "      click at sample 17 of a 512-sample block (stopped): samples 0.0000 0.5000"
                                           " -0.2500 1.0000 0.0000 0.0000 0.0000 0.1235 | preview msgs: none");
    step.playing = true;
    // Only the first numMessages entries are printed. Kind 1 is written as noteOn, 9 as other and
    // 0 as "?", each followed by its two data values.
    step.numMessages = 3;
    step.messages[0] = { 1, 60, 100 };
    step.messages[1] = { 9, 1, 2 };
    step.messages[2] = { 0, 0, 0 };
    EXPECT_TRUE (PerfTrace::stepLine (step).endsWith ("(playing): samples 0.0000 0.5000 -0.2500 1.0000 0.0000 0.0000 0.0000"
                                                      " 0.1235 | preview msgs: noteOn:60/100 other:1/2 ?:0/0"));
}

TEST (PerfTrace, FileKeepsEveryLineAndTheHistoryTheNewest900)
{
    test::HostingSandbox sandbox;
    PerfTrace trace;
    PerfTrace::Setting setting { "0.9.10.1", "VST3", "Bitwig Studio", "Linux", 48000.0, 512 };
    ASSERT_TRUE (trace.start (setting));
    EXPECT_TRUE (PerfTrace::file().loadFileAsString().startsWith (
        "Glimmerkey perf trace - v0.9.10.1 VST3 in Bitwig Studio, Linux, 48000 Hz, declared block 512\r\n"
        "Each line = one second."));

    for (int i = 0; i < 15 * 60 + 5; ++i)
        trace.append ("line " + juce::String (i), i == 0 ? juce::StringArray ({ "      step a", "      step b" }) : juce::StringArray());
    EXPECT_EQ (trace.history().size(), PerfTrace::historySize);
    EXPECT_EQ (trace.history()[0], "line 5");

    const auto lines = juce::StringArray::fromLines (PerfTrace::file().loadFileAsString());
    // The header takes up indexes 0 to 3.
    EXPECT_EQ (lines[4], "line 0");
    EXPECT_EQ (lines[5], "      step a");
    EXPECT_EQ (lines[6], "      step b");
    EXPECT_EQ (lines[7], "line 1");
    EXPECT_TRUE (PerfTrace::file().loadFileAsString().endsWith ("line 904\r\n"));

    PerfTrace::ReportFigures figures;
    figures.setting = setting;
    // Differs from the declared 512 so that the report shows which one it uses: 256 samples at
    // 48000 Hz give the 5.33 ms budget, where 512 would give 10.67.
    figures.lastBlockSize = 256;
    figures.audioPeaks = { 1.0f, 0.5f, 0.25f, 0.125f, 0.0f };
    figures.overruns = 2;
    figures.notes = 40;
    figures.voices = 3;
    figures.editorWidth = 1400;
    figures.editorHeight = 850;
    figures.synthName = "GkSine";
    const auto report = juce::StringArray::fromLines (trace.report (figures));
    EXPECT_EQ (report[0], "=== Glimmerkey perf report ===");
    EXPECT_EQ (report[1], "version 0.9.10.1  wrapper VST3");
    EXPECT_EQ (report[2], "buffer 256 smp @ 48000 Hz  (budget 5.33 ms)");
    EXPECT_EQ (report[3], "audio.block   1.000 ms");
    EXPECT_EQ (report[8], "audio.overruns 2");
    // The paint and tick figures were left unset and read as zero. The fixed indexes also pin the
    // order and number of the report's lines.
    EXPECT_EQ (report[9], "paint.total   0.000 ms");
    EXPECT_EQ (report[15], "paint.headnav 0.000 ms");
    EXPECT_EQ (report[21], "ui.tick       0.000 ms");
    EXPECT_EQ (report[22], "session: notes 40  voices 3  editor 1400x850");
    EXPECT_EQ (report[23], "synth: GkSine");
    EXPECT_EQ (report[24], "");
    EXPECT_TRUE (report[25].startsWith ("TRACE (last 120 s, newest last; full file: "));
    // The report takes the newest 120 of the 905 lines, so it starts at 905 - 120 = 785.
    EXPECT_EQ (report[26], "line 785");
    EXPECT_EQ (report[26 + 119], "line 904");
    // The file ends its lines with CR LF, the report with LF alone.
    EXPECT_FALSE (trace.report (figures).contains ("\r"));
}
