#include "editor/takes/CCTakeFinisher.h"
#include "editor/takes/RecorderCounterWatch.h"
#include "editor/takes/VoiceTakeGate.h"
#include "model/NoteSequence.h"
#include "LanePoints.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using editor::CCTakeFinisher;
using editor::RecorderCounterWatch;
using editor::VoiceTakeGate;
using test::lanePoints;

namespace
{
model::AutomationPoint point (double time, double value)
{
    model::AutomationPoint p;
    p.time = time;
    p.value = value;
    return p;
}

std::vector<double> times (const std::vector<model::AutomationPoint>& points)
{
    std::vector<double> out;
    for (const auto& p : points)
        out.push_back (p.time);
    return out;
}

} // namespace

TEST (VoiceTakeGate, StartsWithCaptureStopsWithoutItAndClosesAFrozenTransportAfterTwoSeconds)
{
    using A = VoiceTakeGate::Action;
    struct Step
    {
        const char* what;
        bool capture, recording;
        double position;
        std::uint32_t ms;
        A expected;
    } steps[] = {
        { "idle without capture", false, false, 0.0, 1000, A::none },
        { "capture starts a take", true, false, 4.0, 1100, A::start },
        { "moving position keeps it", true, true, 4.5, 1200, A::none },
        { "frozen for 2 s exactly is still fine", true, true, 4.5, 3200, A::none },
        { "frozen past 2 s closes with the warning", true, true, 4.5, 3201, A::stopStalled },
        { "the host still says playing: a new take", true, false, 4.5, 3234, A::start },
        { "and it is closed again 2 s later", true, true, 4.5, 5235, A::stopStalled },
        { "a new take", true, false, 8.0, 6000, A::start },
        { "capture off stops", false, true, 8.5, 6033, A::stop },
        { "nothing to stop", false, false, 8.5, 9000, A::none },
    };
    VoiceTakeGate gate;
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);
        EXPECT_EQ (gate.step ({ s.capture, s.recording, s.position, s.ms }), s.expected);
    }
}

TEST (VoiceTakeGate, ATakeStartedAtCounterZeroStillHasItsStallGuard)
{
    VoiceTakeGate gate;
    EXPECT_EQ (gate.step ({ true, false, 1.0, 0 }), VoiceTakeGate::Action::start);
    EXPECT_EQ (gate.step ({ true, true, 1.0, 2500 }), VoiceTakeGate::Action::stopStalled);
}

TEST (RecorderCounterWatch, RunawayHeldKeyAndTraceLine)
{
    RecorderCounterWatch watch;
    juce::StringArray toasts, lines;
    RecorderCounterWatch::Outputs out { [&] (const juce::String& t, int) { toasts.add (t); },
                                        [&] (const juce::String& l) { lines.add (l); } };
    RecorderCounterWatch::Counters c;
    c.emitted = 10;
    watch.check (c, 1000, out); // the first tick only stores
    EXPECT_TRUE (toasts.isEmpty());
    EXPECT_TRUE (lines.isEmpty());

    c.emitted = 200;
    watch.check (c, 1999, out); // not a full second yet
    EXPECT_TRUE (toasts.isEmpty());
    watch.check (c, 2000, out);
    ASSERT_EQ (toasts.size(), 1);
    EXPECT_EQ (toasts[0], "Recorder emitted 190 notes/s - runaway capture, stop recording");

    c.emitted = 260; // 60 more in the next second is allowed
    watch.check (c, 3001, out);
    EXPECT_EQ (toasts.size(), 1);

    c.startCount = 1;
    c.startKey = 61 | (2 << 8);
    watch.check (c, 3100, out);
    EXPECT_EQ (toasts.getReference (toasts.size() - 1), "Recording started with C#4 held (ch 2)");
    c.startCount = 2;
    c.startKey = -1; // no key held: nothing to say
    watch.check (c, 3200, out);
    EXPECT_EQ (toasts.size(), 2);

    c.noteOn = 3;
    c.opened = 3;
    c.scanRan = 17;
    watch.check (c, 3300, out);
    watch.check (c, 3400, out); // unchanged: no second line
    ASSERT_EQ (lines.size(), 1);
    EXPECT_EQ (lines[0], "trace: noteOn=3 noteOff=0 opened=3 closed=0 scanRan=17");

    EXPECT_EQ (RecorderCounterWatch::heldNoteName (60), "C4");
    EXPECT_EQ (RecorderCounterWatch::heldNoteName (128), "");
}

struct CCTakeFinisherTest : ::testing::Test
{
    model::NoteSequence seq;
    int lane = seq.addCCLane (1, "Mod");
    juce::StringArray log;

    juce::String finish (CCTakeFinisher::Take take, int mode = 0, float strength = 0.75f)
    {
        return CCTakeFinisher::finish (seq, std::move (take), { mode, strength }, [this] (const juce::String& l) { log.add (l); });
    }

    /** A dense ramp 2..6 written during a take, with old points around and inside it. */
    CCTakeFinisher::Take ramp (double coverEnd)
    {
        CCTakeFinisher::Take take;
        take.lanes = { lane };
        for (int i = 0; i <= 80; ++i)
            take.written[lane].push_back (point (2.0 + i * 0.05, i / 80.0));
        take.before[lane] = { point (0.5, 0.1), point (3.0, 0.9), point (12.0, 0.2), point (14.0, 0.3) };
        take.coverEnd = coverEnd;
        seq.setCCLanePoints (lane, take.before[lane]);
        return take;
    }
};

TEST_F (CCTakeFinisherTest, ThinsTheTakeHoldsItToThePlayHeadAndKeepsOldPointsOutsideIt)
{
    const auto toast = finish (ramp (12.5));
    const auto result = lanePoints (seq, lane);
    ASSERT_GE (result.size(), 4u);
    EXPECT_DOUBLE_EQ (result.front().time, 0.5);            // before the take
    EXPECT_DOUBLE_EQ (result[1].time, 2.0);                 // the take's first point
    EXPECT_DOUBLE_EQ (result.back().time, 14.0);            // after the covered end
    EXPECT_DOUBLE_EQ (result[result.size() - 2].time, 12.5); // held to the play head, old 12.0 replaced
    EXPECT_NEAR (result[result.size() - 2].value, 1.0, 0.01);
    for (const auto t : times (result))
        EXPECT_NE (t, 3.0); // the old point inside the take went
    EXPECT_LT (result.size(), 40u);
    EXPECT_TRUE (toast.startsWith ("CC take reduced: 82 -> ")) << toast;
    EXPECT_TRUE (log.contains ("ccTake: lane " + juce::String (lane) + " written=81 cover 2.000..12.500 lfo=0"));
    EXPECT_TRUE (log.contains ("ccTake: lanes=1 written=1 coverEnd=12.500"));
}

TEST_F (CCTakeFinisherTest, RawModeNoLanesAndSinglePointsChangeNothing)
{
    auto take = ramp (-1.0);
    const auto before = lanePoints (seq, lane);
    EXPECT_EQ (finish (take, 2), "");
    EXPECT_EQ (log.getReference (log.size() - 1), "ccTake: ABORT mode=Raw");
    EXPECT_EQ (times (lanePoints (seq, lane)), times (before));

    EXPECT_EQ (finish ({}), "");
    EXPECT_EQ (log.getReference (log.size() - 1), "ccTake: ABORT no lanes");

    CCTakeFinisher::Take single;
    single.lanes = { lane };
    single.written[lane] = { point (1.0, 0.5) };
    EXPECT_EQ (finish (single), "CC take: no reduction (no written pts)");
    EXPECT_EQ (times (lanePoints (seq, lane)), times (before));

    CCTakeFinisher::Take gone;
    gone.lanes = { lane + 50 }; // deleted while the take ran
    EXPECT_EQ (finish (gone), "CC take: no reduction (lanes 1)");
}

TEST_F (CCTakeFinisherTest, ATakeTheReducerCannotShortenSaysSoWithItsTolerance)
{
    CCTakeFinisher::Take take;
    take.lanes = { lane };
    take.written[lane] = { point (1.0, 0.0), point (2.0, 1.0) };
    EXPECT_EQ (finish (take), "CC take reduced: 2 -> 2 points (-0%)");
    EXPECT_TRUE (log.contains ("  reducer no-op: reducer kept 2/2 tol 0.49 str 0.75"));
}
