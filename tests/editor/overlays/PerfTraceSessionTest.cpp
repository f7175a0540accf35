#include "../bench/EditorBench.h"

#include "TimedSketch.h"
#include "editor/core/EditorParts.h"
#include "hosting/trace/PerfTrace.h"

#include <gtest/gtest.h>

#include <thread>

using namespace glimmerkey;

TEST (PerfTraceSession, F10WritesASecondLinePerSecondAndCCopiesTheReport)
{
    test::EditorBench bench;
    ASSERT_TRUE (bench.input().pressKey (juce::KeyPress (juce::KeyPress::F10Key)));
    EXPECT_TRUE (bench.processor().processorSettings().probeEnabled.load());
    const auto file = hosting::PerfTrace::file();
    EXPECT_TRUE (file.loadFileAsString().startsWith ("Glimmerkey perf trace - v0.9.10.1 "));

    auto& session = bench.parts().perfTrace;
    session.tick(); // the first tick only starts the clock
    std::this_thread::sleep_for (std::chrono::milliseconds (1050));
    session.tick();
    ASSERT_EQ (session.trace().history().size(), 1);
    const auto line = session.trace().history()[0];
    EXPECT_TRUE (line.contains (" stop | blk 0.00/0.00 ms (0 blocks, min 0) miss 0 | rebuild 0 max 0.00 ms"));
    EXPECT_TRUE (line.endsWith ("  <<<")) << line; // the ticks were more than 100 ms apart
    EXPECT_TRUE (file.loadFileAsString().endsWith (line + "\r\n"));

    const auto report = session.report();
    EXPECT_TRUE (report.startsWith ("=== Glimmerkey perf report ===\n"));
    EXPECT_TRUE (report.endsWith (line + "\n"));

    ASSERT_TRUE (bench.input().pressKey (juce::KeyPress (juce::KeyPress::F10Key)));
    EXPECT_FALSE (bench.processor().processorSettings().probeEnabled.load());
    EXPECT_TRUE (file.existsAsFile());
}

namespace
{
/** The value of a report line that starts with `label`, or -1 when there is none. */
double reportValue (const juce::String& report, const juce::String& label)
{
    for (const auto& line : juce::StringArray::fromLines (report))
        if (line.startsWith (label))
            return line.substring (label.length()).trim().getDoubleValue();
    return -1.0;
}
} // namespace

TEST (PerfTraceSession, RebuildsPaintsTimerTicksAndTheSynthAreTimed)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    p.prepareToPlay (48000.0, 256);
    ASSERT_TRUE (bench.input().pressKey (juce::KeyPress (juce::KeyPress::F10Key)));
    auto& session = bench.parts().perfTrace;
    session.tick();

    // Two note-list rebuilds, one with a chopped note to expand.
    const auto plain = test::addChoppedAndPlainNote (p.getMainSequence());

    bench.tick();   // a timed timer callback
    bench.render(); // a timed roll paint
    // A panic renders the all-notes-off through the instrument.
    p.setInstrumentMode (1);
    p.requestPanic();
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    p.processBlock (audio, midi);

    std::this_thread::sleep_for (std::chrono::milliseconds (1050));
    session.tick();
    ASSERT_EQ (session.trace().history().size(), 1);
    const auto line = session.trace().history()[0];
    EXPECT_TRUE (line.contains (" | rebuild 2 max ")) << line;
    EXPECT_FALSE (line.contains (" | rebuild 2 max 0.00 ms")) << line;
    EXPECT_FALSE (line.contains (", paint 0.0 ms")) << line;

    const auto report = session.report();
    SCOPED_TRACE (report);
    for (const auto* label : { "audio.synth   ", "audio.expand  ", "paint.total   ", "paint.grid    ", "paint.notes   ",
                               "ui.tick       " })
    {
        SCOPED_TRACE (label);
        EXPECT_GT (reportValue (report, label), 0.0);
    }

    // The next second saw no rebuild; with the trace off a publication is no longer counted.
    ASSERT_TRUE (bench.input().pressKey (juce::KeyPress (juce::KeyPress::F10Key)));
    p.getMainSequence().addNote (plain);
    EXPECT_EQ (p.getMainSequence().publishTimings().rebuilds.load(), 0);
}

TEST (PerfTraceSession, F10StartsTheAudioPeaksAndOverrunsAgain)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    p.prepareToPlay (48000.0, 256);
    const auto key = juce::KeyPress (juce::KeyPress::F10Key);
    ASSERT_TRUE (bench.input().pressKey (key));
    p.setInstrumentMode (1);
    p.requestPanic();
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    p.processBlock (audio, midi);
    auto& session = bench.parts().perfTrace;
    ASSERT_GT (reportValue (session.report(), "audio.synth   "), 0.0);
    ASSERT_GT (reportValue (session.report(), "audio.block   "), 0.0);

    // Off and on again: the new trace shows none of the old session's peaks.
    ASSERT_TRUE (bench.input().pressKey (key));
    ASSERT_TRUE (bench.input().pressKey (key));
    const auto report = session.report();
    SCOPED_TRACE (report);
    for (const auto* label : { "audio.block   ", "audio.synth   ", "audio.fx      ", "audio.engine  ", "audio.expand  ",
                               "audio.overruns " })
    {
        SCOPED_TRACE (label);
        EXPECT_EQ (reportValue (report, label), 0.0);
    }
}
