#include "../bench/EditorBench.h"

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
