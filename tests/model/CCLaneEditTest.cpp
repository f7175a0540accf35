/*
 * Edits the points of one controller lane and checks what happens to the LFOs anchored to them.
 * Anchors are indexes into the lane's points, so an insert, removal or move has to carry them
 * along or drop the LFO. The fixture starts each test with points at beats 1 to 4, that is, at
 * indexes 0 to 3.
 */
#include "model/NoteSequence.h"

#include <gtest/gtest.h>

using namespace glimmerkey::model;

namespace
{
AutomationPoint point (double time, double value = 0.5)
{
    AutomationPoint p;
    p.time = time;
    p.value = value;
    return p;
}

struct LaneFixture : ::testing::Test
{
    NoteSequence seq;
    int lane = 0;

    void SetUp() override
    {
        lane = seq.addCCLane (1, "Mod");
        seq.setCCLanePoints (lane, { point (1.0), point (2.0), point (3.0), point (4.0) });
    }

    // This is a copy, so it must be fetched again after an edit to see the result.
    CCAutomationLane current() const { return seq.copyCCLanes()[0]; }

    void addLfo (int start, int end, double t0, double t1)
    {
        CCLaneLfo lfo;
        lfo.startAnchor = start;
        lfo.endAnchor = end;
        lfo.startTime = t0;
        lfo.endTime = t1;
        lfo.generatedPoints = { point (t0), point (t1) };
        seq.changeCCLane (lane, [&lfo] (CCAutomationLane& l) { l.lfos.push_back (lfo); });
        seq.publishDirtyCCLanes();
    }
};
} // namespace

TEST_F (LaneFixture, FindsPointsInAClosedRange)
{
    // Both ends belong to the range, so beats 2 and 3 are found. A reversed range or an unknown
    // lane gives an empty list.
    const auto refs = seq.findCCLanePointsInRange (lane, 2.0, 3.0);
    ASSERT_EQ (refs.size(), 2u);
    EXPECT_EQ (refs[0].index, 1);
    EXPECT_DOUBLE_EQ (refs[1].time, 3.0);
    EXPECT_TRUE (seq.findCCLanePointsInRange (lane, 3.0, 2.0).empty());
    EXPECT_TRUE (seq.findCCLanePointsInRange (99, 0.0, 10.0).empty());
}

TEST_F (LaneFixture, MovesPointsStepByStepAndCarriesAnchoredLfos)
{
    addLfo (1, 3, 2.0, 4.0);
    const auto refs = seq.findCCLanePointsInRange (lane, 2.0, 2.0); // index 1 at beat 2

    // The last two arguments are the offset already applied and the new one, so the refs found at
    // beat 2 serve both steps: 2.0 + 0.5 = 2.5, then 2.0 + 1.0 = 3.0.
    seq.moveCCLanePointsInTime (lane, refs, 0.0, 0.5);
    EXPECT_DOUBLE_EQ (current().points[1].time, 2.5);
    seq.moveCCLanePointsInTime (lane, refs, 0.5, 1.0);
    auto moved = current();
    EXPECT_DOUBLE_EQ (moved.points[2].time, 3.0);
    EXPECT_DOUBLE_EQ (moved.lfos[0].startTime, 3.0); // start anchored to the moved point
    EXPECT_DOUBLE_EQ (moved.lfos[0].endTime, 4.0);   // end was not moved
    EXPECT_DOUBLE_EQ (moved.lfos[0].generatedPoints[0].time, 3.0);

    const auto version = seq.lanesVersion();
    seq.moveCCLanePointsInTime (lane, refs, 1.0, 1.0);
    EXPECT_GT (seq.lanesVersion(), version); // publishes even when nothing moves

    // 1.0 - 3.0 would be -2.0; times stop at 0.
    seq.moveCCLanePointsInTime (lane, { { 0, 1.0 } }, 0.0, -3.0);
    EXPECT_DOUBLE_EQ (current().points[0].time, 0.0);
}

TEST_F (LaneFixture, RemovesAndRenamesLanes)
{
    const auto version = seq.lanesVersion();
    // An unknown lane is ignored without a version change.
    seq.removeCCLane (99);
    EXPECT_EQ (seq.lanesVersion(), version);

    seq.renameCCLane (lane, "Wheel");
    EXPECT_EQ (current().name, "Wheel");
    seq.removeCCLane (lane);
    EXPECT_EQ (seq.ccLaneCount(), 0);
}

TEST_F (LaneFixture, DuplicatesPointsInRangeAtTheEnd)
{
    seq.setCCLanePoints (lane, { point (1.0), point (2.0), point (3.0) });
    const auto refs = seq.duplicateCCLanePointsInRange (lane, 1.5, 3.0);
    ASSERT_EQ (refs.size(), 2u);
    EXPECT_EQ (refs[0].index, 3);
    EXPECT_EQ (refs[1].index, 4);
    // Each copy is shifted by a further 0.0000001 beat, which keeps it from sharing a time with
    // its source. The copies stay at the end of the list, unsorted.
    EXPECT_NEAR (refs[0].time, 2.0000001, 1e-12);
    EXPECT_NEAR (refs[1].time, 3.0000002, 1e-12);
    EXPECT_EQ (current().points.size(), 5u);
}

TEST_F (LaneFixture, AddingAndRemovingPointsKeepsLfoAnchors)
{
    addLfo (1, 2, 2.0, 3.0); // on the points at 2 and 3
    addLfo (2, 3, 3.0, 4.0); // on the points at 3 and 4

    seq.addCCLanePoint (lane, 2.0, 1.7); // goes before the point of equal time
    auto after = current();
    // The value 1.7 is clamped to 1.0. The new point takes index 1, so the anchors behind it rise
    // by one: 1 becomes 2 and 3 becomes 4.
    EXPECT_DOUBLE_EQ (after.points[1].value, 1.0);
    EXPECT_EQ (after.lfos[0].startAnchor, 2);
    EXPECT_EQ (after.lfos[1].endAnchor, 4);

    seq.removeCCLanePoint (lane, 3); // the point at 3: both LFOs are anchored to it
    EXPECT_TRUE (current().lfos.empty());

    // The points are now at 1, 2, 2 and 4, so index 3 is the one at beat 4; removing index 0 pulls
    // the anchor down to 2.
    addLfo (3, 3, 4.0, 4.0);
    seq.removeCCLanePoint (lane, 0);
    EXPECT_EQ (current().lfos[0].startAnchor, 2);

    seq.setCCLanePoint (lane, 0, 9.0, -0.3);
    EXPECT_DOUBLE_EQ (current().points[0].time, 9.0); // not re-sorted
    EXPECT_DOUBLE_EQ (current().points[0].value, 0.0);
}
