/*
 * Checks the self-test from command line to written report: which arguments start it, where the
 * output goes, and what a passing and a failing run produce. A run returns its lines and verdict,
 * and report writes them to a file and returns 0 for a pass or 1 for a failure.
 */
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/ProcessorSelfTest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using glimmerkey::processor::ProcessorSelfTest;

TEST (ProcessorSelfTest, RunsOnlyForTheExactArgument)
{
    EXPECT_TRUE (ProcessorSelfTest::isRequested ({ "app", "--selftest" }));
    EXPECT_FALSE (ProcessorSelfTest::isRequested ({ "app" }));
    EXPECT_FALSE (ProcessorSelfTest::isRequested ({ "--selftestx" }));
    // The output argument shares the prefix but does not request a run by itself.
    EXPECT_FALSE (ProcessorSelfTest::isRequested ({ "--selftest-out=/tmp/x" }));
}

TEST (ProcessorSelfTest, OutputGoesToTheLastOutArgument)
{
    EXPECT_EQ (ProcessorSelfTest::outputFile ({ "--selftest" }).getFileName(), "glimmerkey-selftest.txt");
    // The later argument wins, and its quotes are stripped while the space in the path stays.
    EXPECT_EQ (ProcessorSelfTest::outputFile ({ "--selftest-out=/tmp/a.txt", "--selftest-out=\"/tmp/b c.txt\"" }),
               juce::File ("/tmp/b c.txt"));
}

TEST (ProcessorSelfTest, APassingRunWritesThreeLinesWithCrLf)
{
    GlimmerkeyAudioProcessor processor;
    const auto result = ProcessorSelfTest::run (processor);
    ASSERT_EQ (result.lines.size(), 3);
    EXPECT_EQ (result.lines[0], "PASS version - 0.9.101");
    // The size between the two fixed parts is left open, so a change in the saved state does not
    // break the test.
    EXPECT_TRUE (result.lines[1].startsWith ("PASS state save / load - "));
    EXPECT_TRUE (result.lines[1].endsWith (" bytes"));
    EXPECT_EQ (result.lines[2], "SELFTEST PASS");

    glimmerkey::test::TempFolder tmp;
    const auto file = tmp / "result.txt";
    EXPECT_EQ (ProcessorSelfTest::report (result, file), 0);
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("PASS version - 0.9.101\r\n"));
    EXPECT_TRUE (text.endsWith ("SELFTEST PASS\r\n"));
}

TEST (ProcessorSelfTest, AnEmptyStateFails)
{
    // Saves zero bytes, which makes the state check fail while the verdict still lands on the
    // third line.
    struct Stateless : GlimmerkeyAudioProcessor
    {
        void getStateInformation (juce::MemoryBlock& block) override { block.reset(); }
    } processor;
    const auto result = ProcessorSelfTest::run (processor);
    EXPECT_FALSE (result.allPassed);
    EXPECT_EQ (result.lines[2], "SELFTEST FAIL");

    glimmerkey::test::TempFolder tmp;
    EXPECT_EQ (ProcessorSelfTest::report (result, tmp / "r.txt"), 1);
}
