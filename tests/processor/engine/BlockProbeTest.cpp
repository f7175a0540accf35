/*
 * Steers the probe with a clock the tests move by hand, so block times, overruns and decaying
 * peaks come out as exact numbers. Each measured block is a beginBlock, an optional clock step or
 * MIDI message, then an endBlock that takes the audio, its length, the sample rate and a playing
 * flag. Measuring starts only after setEnabled (true).
 */
#include "processor/engine/BlockProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace glimmerkey::processor;

namespace
{
// In milliseconds. The tests share it and do not put it back, so a test may rely only on the
// difference between a block's begin and end.
double fakeNow = 0.0;
double fakeClock() { return fakeNow; }
} // namespace

TEST (BlockProbe, OneSampleClickInASineIsCountedOnceWithItsNeighbourhood)
{
    BlockProbe probe (&fakeClock);
    probe.setEnabled (true);
    std::vector<float> block (256);
    double phase = 0.0;
    // The phase runs on from one call to the next. Starting again at zero would make a jump of
    // about 0.43 at the seam between the two blocks.
    const auto fill = [&]
    {
        for (auto& s : block)
        {
            s = (float) (0.5 * std::sin (phase));
            phase += 2.0 * M_PI * 440.0 / 48000.0;
        }
    };

    fill();
    probe.beginBlock();
    probe.endBlock (block.data(), (int) block.size(), 48000.0, true);
    EXPECT_EQ (probe.clickCount(), 0); // the seam between blocks is smooth too

    fill();
    const float before = block[99];
    // The sine is near 0.498 here, so the sample becomes about 0.102 between neighbours near 0.5.
    // The jump out and the jump back must count as one click.
    block[100] = -block[100] + 0.6f;
    const std::uint8_t noteOn[3] = { 0x91, 60, 100 };
    probe.beginBlock();
    probe.monitorMidi (noteOn, 3);
    probe.endBlock (block.data(), (int) block.size(), 48000.0, false);

    EXPECT_EQ (probe.clickCount(), 1);
    ASSERT_EQ (probe.clickRecordCount(), 1);
    const auto& record = probe.clickRecord (0);
    EXPECT_EQ (record.blockSize, 256);
    EXPECT_EQ (record.clickIndex, 100);
    EXPECT_EQ (record.midiCount, 1);
    EXPECT_EQ (record.midi[0][0], 0x91);
    EXPECT_FALSE (record.playing);
    // The record's window starts four samples before the click: samples[i] is block[96 + i], and
    // the click itself sits at index 4.
    EXPECT_EQ (record.samples[3], before);
    EXPECT_EQ (record.samples[4], block[100]);
    EXPECT_EQ (record.samples[7], block[103]);
}

TEST (BlockProbe, TimesBlocksAgainstTheirRealTimeBudget)
{
    BlockProbe probe (&fakeClock);
    std::vector<float> silence (480);
    probe.beginBlock();
    probe.endBlock (silence.data(), 480, 48000.0, true);
    EXPECT_EQ (probe.timedBlocks(), 0); // switched off: nothing measured

    probe.setEnabled (true);
    fakeNow = 100.0;
    probe.beginBlock();
    fakeNow = 112.0; // 12 ms for a 10 ms block
    probe.endBlock (silence.data(), 480, 48000.0, true);
    fakeNow = 200.0;
    probe.beginBlock();
    fakeNow = 201.0;
    probe.endBlock (silence.data(), 480, 48000.0, true);

    EXPECT_EQ (probe.timedBlocks(), 2);
    EXPECT_EQ (probe.overTimeBlocks(), 1);
    EXPECT_DOUBLE_EQ (probe.largestBlockMs(), 12.0);
    // The 1 ms block does not replace the peak of 12.0, it only lets it decay one step, to 11.94.
    EXPECT_DOUBLE_EQ (probe.fallingMaxMs(), 12.0 * 0.995);
    EXPECT_DOUBLE_EQ (probe.stressMeter(), 0.999);
    EXPECT_EQ (probe.smallestBlockSize(), 480);
}

TEST (BlockProbe, ASecondStartsAgainWhenTaken)
{
    BlockProbe probe (&fakeClock);
    probe.setEnabled (true);
    std::vector<float> silence (64);
    // The last pair is both the shortest block and the longest time. If it counted, the figures
    // below would be 9.0 and 8.
    for (const auto& [size, ms] : std::vector<std::pair<int, double>> { { 64, 0.5 }, { 32, 2.0 }, { 8, 9.0 } })
    {
        probe.beginBlock();
        fakeNow += ms;
        probe.endBlock (silence.data(), size, 48000.0, false);
    }
    const auto second = probe.takeSecond();
    EXPECT_DOUBLE_EQ (second.largestMs, 2.0); // an 8-sample block is not timed
    EXPECT_EQ (second.smallestBlock, 32);
    const auto next = probe.takeSecond();
    EXPECT_EQ (next.largestMs, 0.0);
    EXPECT_EQ (next.smallestBlock, 0);
    EXPECT_EQ (probe.smallestBlockSize(), 32); // the running figures stay
}

TEST (BlockProbe, AResetStartsTheOverrunsTheMeterAndTheDecayingPeakAgain)
{
    BlockProbe probe (&fakeClock);
    probe.setEnabled (true);
    std::vector<float> silence (480);
    const auto block = [&] (double ms) {
        probe.beginBlock();
        fakeNow += ms;
        probe.endBlock (silence.data(), 480, 48000.0, false);
    };
    block (30.0); // over its 10 ms budget
    block (30.0);
    ASSERT_EQ (probe.overTimeBlocks(), 2);

    probe.resetPeaks();
    EXPECT_EQ (probe.overTimeBlocks(), 0);
    EXPECT_EQ (probe.fallingMaxMs(), 0.0);
    EXPECT_EQ (probe.stressMeter(), 0.0);

    // The next block's figures are its own, not the old peak decayed.
    block (2.0);
    // A peak of 30.0 left in place would read 29.85 here (30.0 x 0.995) and hide the 2 ms block.
    EXPECT_DOUBLE_EQ (probe.fallingMaxMs(), 2.0);
    EXPECT_EQ (probe.overTimeBlocks(), 0);
    EXPECT_EQ (probe.stressMeter(), 0.0);
    EXPECT_EQ (probe.timedBlocks(), 3); // the count of timed blocks is not a peak
}
