/*
 * Checks how a block's musical position is worked out, from the shared transport values up to the
 * block timeline. TransportState is exercised both as plain arithmetic and as a range that one
 * thread writes while another reads it whole. BlockTimeline takes the host's position, or the
 * local playback and preview state, and returns a block's start and length in beats. It remembers
 * things between calls, so the order of advance, playHeadRunning and finishBlock matters, and each
 * timeline case starts from a new fixture.
 */
#include "processor/BlockTimeline.h"
#include "processor/GlimmerkeyPlayHead.h"
#include "processor/ScopedPeakTimer.h"
#include "processor/TransportState.h"

#include <gtest/gtest.h>

#include <thread>

using namespace glimmerkey::processor;

TEST (Transport, LoopBeatAndBendRange)
{
    // The first two arguments are added, then a sum past the range's end wraps by its length: 17.5
    // in 4 to 16 goes back 12 beats to 5.5. An end that is not after the start means no wrapping,
    // so 30.0 + 0.5 stays 30.5.
    EXPECT_DOUBLE_EQ (TransportState::loopBeat (17.5, 0.0, 16.0, 4.0), 5.5);
    EXPECT_DOUBLE_EQ (TransportState::loopBeat (17.5, 0.0, 16.0, 0.0), 1.5);
    EXPECT_DOUBLE_EQ (TransportState::loopBeat (3.0, 1.0, 16.0, 4.0), 4.0);
    EXPECT_DOUBLE_EQ (TransportState::loopBeat (30.0, 0.5, 0.0, 0.0), 30.5);

    // A non-zero last argument wins; otherwise the third picks the second value over the first.
    // With all four at zero the range falls back to 48.
    EXPECT_EQ (TransportState::pitchBendRange (0, 0, 0, 0), 48);
    EXPECT_EQ (TransportState::pitchBendRange (48, 12, 1, 0), 12);
    EXPECT_EQ (TransportState::pitchBendRange (24, 12, 0, 0), 24);
    EXPECT_EQ (TransportState::pitchBendRange (24, 12, 1, 7), 7);
}

TEST (Transport, RangeReaderNeverSeesAHalfWrittenRange)
{
    TransportState t;
    t.setTimeSignature (6, 8);
    EXPECT_EQ (t.timeSignature(), std::make_pair (6, 8));

    t.setPlaybackRange (4.0, 12.0);
    EXPECT_DOUBLE_EQ (t.readTransportRange().end, 12.0);
    t.beginWriteForTest(); // a writer stuck half way: the reader keeps the last consistent copy
    EXPECT_DOUBLE_EQ (t.readTransportRange().start, 4.0);
    // The write is closed by the thread that has just read, so a reader that waited for the writer
    // to finish would hang before this line.
    t.endWriteForTest();

    std::atomic<bool> done { false };
    std::thread writer ([&] {
        for (int i = 0; i < 20000; ++i)
            t.setPlaybackRange (i, i + 8.0);
        done = true;
    });
    while (! done)
    {
        // Both ends move together, so a mixed copy such as start 5 with end 12 would show as a
        // length other than 8. The 4 to 12 set earlier is also 8 long, so a read before the
        // writer's first pass holds too.
        const auto r = t.readTransportRange();
        ASSERT_DOUBLE_EQ (r.end - r.start, 8.0);
    }
    writer.join();
}

TEST (Transport, UnchangedRangeAndCycleLeaveTheCounterAlone)
{
    TransportState t;
    EXPECT_EQ (t.playbackRange(), std::make_pair (0.0, 16.0));
    const int start = t.rangeSequence();
    t.setCycleRegion (true, 4.0, 8.0);
    // One completed write moves the counter by two.
    EXPECT_EQ (t.rangeSequence(), start + 2);
    t.setCycleRegion (true, 4.0, 8.0); // the same values: no write, the reader is never sent round again
    t.setPlaybackRange (0.0, 16.0);
    EXPECT_EQ (t.rangeSequence(), start + 2);
    const auto r = t.readTransportRange();
    EXPECT_TRUE (r.cycleOn);
    EXPECT_DOUBLE_EQ (r.cycleEnd, 8.0);
    EXPECT_DOUBLE_EQ (r.end, 16.0);
}

TEST (Transport, PlayHeadReportsNoTimeSignatureAndPeakTimerDecays)
{
    GlimmerkeyPlayHead head;
    head.tempo = 90.0;
    head.position = 3.5;
    head.playing = true;
    const auto info = head.getPosition();
    ASSERT_TRUE (info.hasValue());
    EXPECT_DOUBLE_EQ (*info->getBpm(), 90.0);
    EXPECT_DOUBLE_EQ (*info->getPpqPosition(), 3.5);
    EXPECT_TRUE (info->getIsPlaying());
    EXPECT_FALSE (info->getTimeSignature().hasValue());
    EXPECT_FALSE (info->getLoopPoints().hasValue());

    std::atomic<float> peak { 10.0f };
    // A measurement below the held peak does not replace it; the peak only slips a little, here
    // from 10 to 9.95.
    ScopedPeakTimer::record (peak, 0.01f);
    EXPECT_NEAR (peak.load(), 9.95f, 1e-5f);
}

namespace
{
// The timeline works on the fixture's own local and preview objects, so they are declared before
// it and a test can change them between blocks.
struct TimelineFixture
{
    LocalPlayback local;
    glimmerkey::processor::PreviewState preview;
    BlockTimeline timeline { local, preview };
    BlockTimeline::Settings settings;
    HostTransport host;

    BlockTimeline::Block at (double ppq, int samples = 480, double rate = 48000.0)
    {
        host.hasPosition = true;
        host.ppq = ppq;
        host.playing = true;
        return timeline.advance (host, settings, samples, rate, preview.generation.load());
    }
};
} // namespace

TEST (Timeline, HostPositionWrapsByCycleRangeAndLoopCount)
{
    struct Case
    {
        const char* name;
        double ppq, loopCount, loopStartBar;
        bool cycle;
        double expected;
    };
    // The range is 12 beats long, so 17.5 wraps to 5.5 while passes remain, and 29.5 lies beyond
    // two passes. Bar 3 starts at beat 8, which is subtracted first: host beat 8 becomes 0, not
    // the range's start at 4, and beat 4 becomes -4. The 4-beat cycle turns 21 into 1.
    const Case cases[] = {
        { "range loops for ever", 17.5, 0.0, 1.0, false, 5.5 },
        { "played once", 17.5, 1.0, 1.0, false, 17.5 },
        { "second pass wraps", 17.5, 2.0, 1.0, false, 5.5 },
        { "after the last pass", 29.5, 2.0, 1.0, false, 29.5 },
        { "loop start bar 3", 8.0, 0.0, 3.0, false, 0.0 },
        { "before the loop start bar", 4.0, 0.0, 3.0, false, -4.0 },
        { "cycle wins over the range", 21.0, 0.0, 1.0, true, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TimelineFixture f;
        f.settings.loopCount = c.loopCount;
        f.settings.loopStartBar = c.loopStartBar;
        f.settings.range = { 4.0, 16.0, c.cycle, 0.0, 4.0 };
        const auto block = f.at (c.ppq);
        EXPECT_TRUE (block.playing);
        EXPECT_NEAR (block.start, c.expected, 1e-9);
        EXPECT_NEAR (block.length, 0.02, 1e-12);
    }
}

TEST (Timeline, NonLoopingPreviewEndsItselfAndLoopingOneWraps)
{
    for (const bool loop : { false, true })
    {
        SCOPED_TRACE (loop ? "looping" : "once");
        TimelineFixture f;
        f.preview.startBeat = 2.0;
        f.preview.endBeat = 4.0;
        f.preview.loop = loop;
        f.preview.active = true;
        f.local.position = 2.0;
        f.local.playing = true;
        // With the host stopped, the local position drives the blocks.
        f.host.playing = false;
        f.host.tempo = 120.0;
        int blocks = 0;
        // 24000 samples at 48 kHz and 120 bpm: one beat per block
        for (; blocks < 4 && f.local.playing.load(); ++blocks)
            EXPECT_TRUE (f.timeline.advance (f.host, f.settings, 24000, 48000.0, f.preview.generation.load()).playing);
        EXPECT_EQ (f.preview.active.load(), loop);
        EXPECT_EQ (f.local.stopRequested.load(), ! loop);
        // Beats 2 to 4 last two blocks. The single pass clears local.playing after the second,
        // which ends the loop; the looping one runs to the limit of four, two whole passes, and so
        // is back at beat 2.
        EXPECT_EQ (blocks, loop ? 4 : 2);
        if (loop)
        {
            EXPECT_DOUBLE_EQ (f.local.position.load(), 2.0);
        }
    }
}

TEST (Timeline, PlayHeadTailAndBarLine)
{
    for (const double rate : { 48000.0, 4000.0 })
    {
        SCOPED_TRACE (rate);
        TimelineFixture f;
        const auto playing = f.at (0.0, 100, rate);
        // A playing block arms the tail that the stopped blocks below use up.
        EXPECT_TRUE (f.timeline.playHeadRunning (playing, 100, rate));
        BlockTimeline::Block stopped;
        int samplesRunning = 0;
        while (f.timeline.playHeadRunning (stopped, 100, rate))
            samplesRunning += 100;
        // The tail is counted in samples with a floor on the rate: 192000 at 48 kHz, but 32000 at
        // 4 kHz, where four times the rate would give only 16000.
        EXPECT_EQ (samplesRunning, 4 * (int) std::max (8000.0, rate));
    }

    TimelineFixture f;
    // The block ends on beat 8, a bar line in four-four.
    BlockTimeline::Block block { 7.98, 0.02, true };
    f.timeline.finishBlock (block, f.settings, 1);
    EXPECT_TRUE (f.timeline.barLineAhead());
    f.timeline.finishBlock (block, f.settings, 0);
    EXPECT_FALSE (f.timeline.barLineAhead());
    // Beat 5 does not follow on from the last block's end at beat 8, so it counts as a jump.
    block.start = 5.0;
    f.timeline.finishBlock (block, f.settings, 1);
    EXPECT_TRUE (f.timeline.jumped());
}
