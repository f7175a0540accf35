#include "editor/takes/CCTakeRecorder.h"
#include "model/NoteSequence.h"
#include "processor/ProcessorRings.h"
#include "LanePoints.h"

#include <gtest/gtest.h>

#include <set>

using namespace glimmerkey;
using editor::CCTakeRecorder;

namespace
{
struct CCTakeRig
{
    model::NoteSequence seq;
    processor::ProcessorRings rings;
    CCTakeRecorder take { seq, [this] (processor::CapturedControllerEvent& e) { return rings.takeCapturedController (e); } };
    int modLane = seq.addCCLane (1, "Mod");
    juce::StringArray toasts;
    int repaints = 0;
    CCTakeRecorder::Outputs out { [this] (const juce::String& t, int) { toasts.add (t); }, [this] { ++repaints; }, nullptr, {} };

    void post (int controller, int channel, double beat, double value)
    {
        rings.postCapturedController ({ controller, channel, beat, value });
    }

    /** The lanes the user armed for recording (the roll's lane arms). */
    std::set<int> armed { modLane };

    void tick (bool recording, double position = 0.0)
    {
        take.tick ({ 120.0, recording, position, [this] (int lane) { return armed.count (lane) != 0; } }, out);
    }

    std::vector<model::AutomationPoint> points() { return test::lanePoints (seq, modLane); }
};
} // namespace

TEST (CCTakeRecorder, RepeatedAndTooCloseValuesAreDroppedAndUnwatchedControllersIgnored)
{
    CCTakeRig rig;
    rig.post (1, 1, 2.0, 0.5);
    rig.post (1, 1, 2.5, 0.5);          // identical value
    rig.post (1, 1, 2.9, 0.5);          // identical value
    rig.post (1, 1, 2.001, 0.502);      // within 1 ms (0.002 beat at 120 bpm) and under half a step
    rig.post (1, 1, 2.001, 0.6);        // within 1 ms but a real move
    rig.post (7, 1, 2.0, 0.9);          // no lane records CC7
    rig.post (1, 2, 2.0, 0.9);          // nor CC1 on channel 2
    rig.post (1, 1, 3.0, 1.5);          // clamped into the lane
    rig.tick (true, 3.0);

    const auto pts = rig.points();
    ASSERT_EQ (pts.size(), 3u);
    EXPECT_DOUBLE_EQ (pts[0].value, 0.5);
    EXPECT_DOUBLE_EQ (pts[1].value, 0.6);
    EXPECT_DOUBLE_EQ (pts[2].value, 1.0);
    EXPECT_TRUE (rig.take.isActive());
    EXPECT_EQ (rig.toasts, juce::StringArray ("[diag] CC take started"));
    EXPECT_GT (rig.repaints, 0);
}

TEST (CCTakeRecorder, ATakeIsOneUndoStepAndClosesWhenRecordingEnds)
{
    CCTakeRig rig;
    rig.seq.addCCLanePoint (rig.modLane, 0.25, 0.3); // the lane's old content
    for (int tick = 0; tick < 4; ++tick)
    {
        for (int i = 0; i < 20; ++i)
            rig.post (1, 1, 1.0 + tick + i * 0.05, (tick * 20 + i) / 80.0);
        rig.tick (true, 2.0 + tick);
    }
    EXPECT_EQ (rig.points().size(), 81u);
    rig.tick (true, 8.0);
    EXPECT_TRUE (rig.take.isActive());

    rig.tick (false); // recording just ended: the take is thinned
    EXPECT_FALSE (rig.take.isActive());
    const auto pts = rig.points();
    EXPECT_LT (pts.size(), 40u);
    EXPECT_DOUBLE_EQ (pts.front().time, 0.25);
    EXPECT_DOUBLE_EQ (pts.back().time, 8.0); // held to the furthest play head
    EXPECT_TRUE (rig.toasts[rig.toasts.size() - 1].startsWith ("CC take reduced: "));

    rig.seq.undo();
    const auto restored = rig.points();
    ASSERT_EQ (restored.size(), 1u);
    EXPECT_DOUBLE_EQ (restored[0].time, 0.25);
}

TEST (CCTakeRecorder, AControllerMovedWhileTheTransportStandsClosesAfter150QuietTicks)
{
    CCTakeRig rig;
    rig.post (1, 1, 4.0, 0.1);
    rig.post (1, 1, 4.0, 0.9);
    rig.tick (false);
    ASSERT_TRUE (rig.take.isActive());
    for (int i = 0; i < CCTakeRecorder::idleTicksToClose; ++i)
        rig.tick (false);
    EXPECT_TRUE (rig.take.isActive());
    rig.tick (false);
    EXPECT_FALSE (rig.take.isActive());
}

TEST (CCTakeRecorder, TheLaneMapFollowsLaneEdits)
{
    CCTakeRig rig;
    EXPECT_TRUE (rig.take.refreshLaneMap());
    EXPECT_EQ (rig.take.laneKeys(), (CCTakeRecorder::LaneKeys { { 1, 1 } }));
    EXPECT_FALSE (rig.take.refreshLaneMap());
    rig.seq.addCCLane (74, "Slide");
    EXPECT_TRUE (rig.take.refreshLaneMap());
    EXPECT_EQ (rig.take.laneKeys(), (CCTakeRecorder::LaneKeys { { 1, 1 }, { 74, 1 } }));
}

TEST (CCTakeRecorder, OnlyLanesArmedForRecordingTakeTheirController)
{
    CCTakeRig rig;
    const int slide = rig.seq.addCCLane (74, "Slide");
    rig.armed = { slide };
    rig.post (1, 1, 2.0, 0.5);  // Mod: not armed
    rig.post (74, 1, 2.0, 0.4); // Slide: armed
    rig.tick (true, 2.0);
    EXPECT_TRUE (rig.points().empty());
    ASSERT_EQ (test::lanePoints (rig.seq, slide).size(), 1u);
    EXPECT_DOUBLE_EQ (test::lanePoints (rig.seq, slide)[0].value, 0.4);

    // Armed midway, a lane records from then on; with no lane armed nothing opens a take.
    rig.armed.insert (rig.modLane);
    rig.post (1, 1, 3.0, 0.7);
    rig.tick (true, 3.0);
    ASSERT_EQ (rig.points().size(), 1u);
    EXPECT_DOUBLE_EQ (rig.points()[0].value, 0.7);

    CCTakeRig none;
    none.armed.clear();
    none.post (1, 1, 2.0, 0.5);
    none.tick (true, 2.0);
    EXPECT_TRUE (none.points().empty());
    EXPECT_FALSE (none.take.isActive());
    EXPECT_TRUE (none.toasts.isEmpty());
}
