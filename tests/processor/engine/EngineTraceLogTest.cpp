/*
 * Checks a fixed-size text line builder and a trace log that queues lines, stamps them with the
 * time since opening and writes them to a file. Time comes from a hand-set nanosecond counter, so
 * stamps are exact. Each log test opens a file in a temporary folder, writes lines, lets a drain,
 * a poll or the close put them on disk, then reads the file back.
 */
#include "EngineTestSupport.h"

#include "processor/engine/EngineTraceLog.h"
#include "processor/engine/TraceLine.h"

#include "model/MpeRecordLogSwitch.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <thread>

using namespace glimmerkey;
using namespace glimmerkey::processor;

namespace
{
// Shared by the tests and not reset between them, so a test that compares whole stamps sets it
// itself.
std::int64_t fakeNanoNow = 0;
std::int64_t fakeNanoClock() { return fakeNanoNow; }
} // namespace

TEST (TraceLine, FormatsWithoutAllocating)
{
    struct Case
    {
        double value;
        int decimals;
        const char* expected;
    };
    // A negative value that rounds to zero loses its sign, -2.25 at one decimal rounds away from
    // zero to -2.3, and a value as large as 1e300 is held at 1000000000.
    const Case cases[] = { { 1.5, 4, "1.5000" }, { -0.00004, 4, "0.0000" }, { -2.25, 1, "-2.3" },
                           { 12345.678915, 4, "12345.6789" }, { 3.0, 0, "3" }, { 1.0e300, 2, "1000000000.00" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        TraceLine line;
        line.fixed (c.value, c.decimals);
        EXPECT_STREQ (line.text(), c.expected);
    }

    TraceLine ids;
    // 137438953471 is 2^37 - 1, more than 32 bits can hold, so the id has to be printed at its
    // full width.
    ids << "id=" << PlaybackId::make (-1, 7, 3) << " n=" << -42;
    EXPECT_STREQ (ids.text(), "id=137438953471 n=-42");

    TraceLine longLine;
    for (int i = 0; i < 100; ++i)
        longLine << "abcdefgh";
    EXPECT_EQ (longLine.length(), TraceLine::capacity);
}

TEST (EngineTraceLog, LinesCarryMillisecondsSinceOpening)
{
    test::TempFolder folder;
    const auto file = folder / "trace.log";
    EngineTraceLog log (&fakeNanoClock);

    log.write ("before opening");
    // Opening at 1 s and writing at 3.5 s gives 2500 ms: stamps count from the opening, not from
    // the clock's zero.
    fakeNanoNow = 1'000'000'000;
    ASSERT_TRUE (log.open (file));
    fakeNanoNow += 2'500'000'000;
    log.write ("ENG path=MPE");
    std::thread other ([&] { log.write ("from another thread"); });
    other.join();
    log.drain();
    log.close();
    log.write ("after closing");
    log.drain();

    EXPECT_EQ (file.loadFileAsString(), "2500ms  ENG path=MPE\n2500ms  from another thread\n");
}

TEST (EngineTraceLog, MpeRecordLogStartsWithThePlainBannerBeforeTheEnginesLines)
{
    test::TempFolder folder;
    model::MpeRecordLogPlaces places { folder / "Desktop", (folder / "data").getChildFile ("mpe_record.log") };
    places.desktop.createDirectory();
    EngineTraceLog log (&fakeNanoClock);
    fakeNanoNow = 0;

    places.desktop.getChildFile (model::MpeRecordLogSwitch::startMarker).create();
    model::MpeRecordLogSwitch::pollMpeRecordMarkers (log, places);
    ASSERT_TRUE (log.isEnabled());
    fakeNanoNow = 3'000'000;
    log.write ("ENG path=MPE");
    model::MpeRecordLogSwitch::pollMpeRecordMarkers (log, places); // the poll also writes what is queued

    EXPECT_EQ (places.logFile.loadFileAsString(), "=== MPE Record Log Started ===\n3ms  ENG path=MPE\n");
    log.close();
}

TEST (EngineTraceLog, FullRingDropsNewLines)
{
    test::TempFolder folder;
    EngineTraceLog log (&fakeNanoClock);
    ASSERT_TRUE (log.open (folder / "trace.log"));
    // Nothing is drained meanwhile, so the first ringSize lines stay and the last five are counted
    // as dropped.
    for (std::size_t i = 0; i < EngineTraceLog::ringSize + 5; ++i)
        log.write ("x");
    EXPECT_EQ (log.droppedLines(), 5u);
    log.drain();
    log.write ("y");
    EXPECT_EQ (log.droppedLines(), 5u);
    log.close();
    // The ring's lines plus "y", which found room after the drain and is written by close().
    EXPECT_EQ (juce::StringArray::fromLines ((folder / "trace.log").loadFileAsString().trim()).size(),
               (int) EngineTraceLog::ringSize + 1);
}

TEST (EngineTraceLog, EngineTracesItsDecisionsOnlyWhileOpen)
{
    test::TempFolder folder;
    const auto file = folder / "trace.log";
    EngineTraceLog log (&fakeNanoClock);
    test::TestNotes notes ({ test::makeNote (5, 62, 1.25, 1.0) });
    PlaybackEngine engine (&log);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);

    engine.render (midi, notes.set, 0.0, 1.0, 512, true);
    ASSERT_TRUE (log.open (file));
    fakeNanoNow = 0;
    // Beat 1.25 lies a quarter into this block: 0.25 x 512 = sample 128.
    engine.render (midi, notes.set, 1.0, 2.0, 512, true);
    // The note ends in this block, at beat 2.25, which adds no line to the trace.
    engine.render (midi, notes.set, 2.0, 3.0, 512, true);
    log.close();

    const auto lines = juce::StringArray::fromLines (file.loadFileAsString().trim());
    ASSERT_EQ (lines.size(), 2) << file.loadFileAsString();
    EXPECT_TRUE (lines[0].endsWith ("ms  ENG path=MPE"));
    EXPECT_TRUE (lines[1].endsWith ("ms  ENG note-on id=5 note=62 ch=2 smp=128 startBeat=1.2500 block=[1.0000,2.0000)"));
}
