/*
 * Checks the ring that hands beat ticks from one writer to a reader, and the metronome that fills
 * it. Ticks are addressed by a running index that keeps counting past the ring's eight slots, so a
 * reader compares written() with what it has seen and read() refuses an index whose slot was
 * reused. One test races both sides on two threads; the last counts allocations and locks while
 * ticks are stamped.
 */
#include "processor/BeatTickRing.h"
#include "processor/Metronome.h"
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"

#include <gtest/gtest.h>

#include <thread>

using glimmerkey::processor::BeatTickRing;
using glimmerkey::processor::Metronome;

TEST (BeatTickRing, KeepsTheNewestEightAndRefusesWhatWasOverwritten)
{
    BeatTickRing ring;
    for (int i = 0; i < 11; ++i)
        ring.publish ({ 100.0 * i, i % 3, 3 });
    EXPECT_EQ (ring.written(), 11u);

    BeatTickRing::Tick tick;
    EXPECT_FALSE (ring.read (2, tick)); // its slot now holds tick 10
    for (std::uint32_t i = 3; i < 11; ++i)
    {
        SCOPED_TRACE (i);
        ASSERT_TRUE (ring.read (i, tick));
        EXPECT_DOUBLE_EQ (tick.timeMs, 100.0 * i);
        EXPECT_EQ (tick.beat, (int) i % 3);
    }
}

TEST (BeatTickRing, AReaderRacingALappingWriterNeverAcceptsAMixedEntry)
{
    BeatTickRing ring;
    constexpr int total = 200000;
    std::thread writer ([&ring] {
        // All three fields derive from one number, so fields from two different ticks cannot pass
        // the checks below. Index k holds the number k + 1.
        for (int i = 1; i <= total; ++i)
            ring.publish ({ (double) i, i, -i });
    });

    int accepted = 0;
    for (std::uint32_t seen = 0; seen < (std::uint32_t) total;)
    {
        const auto w = ring.written();
        // Starts at most one ring length back; the comparison keeps the unsigned subtraction from
        // wrapping while w is still small.
        for (auto i = w > BeatTickRing::size ? w - BeatTickRing::size : 0; i < w; ++i)
        {
            BeatTickRing::Tick tick;
            // A refusal is expected here: the writer may have lapped this slot since written() was
            // read.
            if (! ring.read (i, tick))
                continue;
            ++accepted;
            ASSERT_EQ (tick.timeMs, (double) (i + 1));
            ASSERT_EQ (tick.beat, (int) i + 1);
            ASSERT_EQ (tick.beatsPerBar, -(int) (i + 1));
        }
        seen = w;
    }
    writer.join();
    EXPECT_GT (accepted, 0);
}

TEST (BeatTickRing, TheMetronomeStampsEachBeatWithWhenItIsHeardWithoutAllocatingOrLocking)
{
    Metronome m;
    m.clickLatencyMs = 10.0;
    Metronome::Block b;
    b.tempo = 120.0;
    b.sampleRate = 48000.0;
    b.numSamples = 480;
    b.lengthBeats = 0.02;
    b.playing = true;

    const double before = juce::Time::getMillisecondCounterHiRes();
    const glimmerkey::testsupport::AllocationCounter allocations;
    const glimmerkey::testsupport::LockCounter locks;
    // 150 blocks of 0.02 beats cover beats 0 up to 3, end excluded, hence three ticks.
    for (int block = 0; block < 150; ++block) // beats 0, 1 and 2 of a 4/4 bar
    {
        b.startBeat = block * 0.02;
        juce::MidiBuffer out; // no click notes: nothing is added to it
        m.processMidiClick (out, b);
    }
    EXPECT_EQ (allocations.count(), 0);
    EXPECT_EQ (locks.count(), 0);

    ASSERT_EQ (m.beatTicks.written(), 3u);
    BeatTickRing::Tick tick;
    ASSERT_TRUE (m.beatTicks.read (0, tick));
    EXPECT_EQ (tick.beat, 0);
    EXPECT_EQ (tick.beatsPerBar, 4);
    // Heard a block (10 ms at 48 kHz) after it was computed, plus the click latency.
    EXPECT_GE (tick.timeMs, before + 20.0);
    EXPECT_LT (tick.timeMs, juce::Time::getMillisecondCounterHiRes() + 20.0);
    ASSERT_TRUE (m.beatTicks.read (2, tick));
    EXPECT_EQ (tick.beat, 2);
}
