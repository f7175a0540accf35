// LFOs riding on a CC lane or on a note's expression curve follow the lane while its points are
// dragged: the LFO anchored at a dragged point moves its end with it and is rendered again over
// the lane as it now is, so it never floats off or vanishes.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/lfo/LaneLfoRefit.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <algorithm>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;

namespace lanelfofollowtest
{
// Shape times run from 0 to 1 over one cycle and values from -1 to 1. The shape starts and ends at
// 0, so a wave made of whole cycles meets the lane at both ends, which the end-value checks below
// rely on.
std::vector<model::PitchPoint> sineShape()
{
    return { { 0.0, 0.0 }, { 0.25, 1.0 }, { 0.75, -1.0 }, { 1.0, 0.0 } };
}

// An anchor is an index into the lane's points, and -1 stands for no anchor. The start and end
// values are left unset, so a test that depends on them before a refit sets them itself.
model::CCLaneLfo laneLfo (double t0, double t1, int a0, int a1)
{
    model::CCLaneLfo lfo;
    lfo.startTime = t0;
    lfo.endTime = t1;
    lfo.startAnchor = a0;
    lfo.endAnchor = a1;
    lfo.cycles = 2.0;
    lfo.depth = 1.0;
    lfo.shapePoints = sineShape();
    // Two flat points at 0.5 are easy to tell from a real render: there are too few of them, and
    // their values miss the lane's 0.2 and 0.8.
    lfo.generatedPoints = { { t0, 0.5 }, { t1, 0.5 } }; // a stale render
    return lfo;
}

TEST (LaneLfoRefit, ACcLaneLfoIsRenderedAgainOverItsRangeAndTheLanesPoints)
{
    model::CCAutomationLane lane;
    lane.points = { { 0.0, 0.2 }, { 2.0, 0.2 }, { 6.0, 0.8 }, { 8.0, 0.8 } };
    // Anchors 1 and 2 are the points at beats 2 and 6, the same as the LFO's own range, so this
    // refit has to replace the wave without moving the range.
    lane.lfos = { laneLfo (2.0, 6.0, 1, 2) };
    lane.lfos[0].startValue = 0.2;
    lane.lfos[0].endValue = 0.8;
    ASSERT_TRUE (pr::laneLfoRefit::refitCcLane (lane));
    const auto& g = lane.lfos[0].generatedPoints;
    ASSERT_GT (g.size(), 4u);
    EXPECT_NEAR (g.front().time, 2.0, 1e-6);
    EXPECT_NEAR (g.back().time, 6.0, 1e-6);
    // Every rendered value has to stay within the lane's 0..1, even with a depth of 1 on a lane
    // that comes within 0.2 of either limit.
    for (const auto& p : g)
    {
        EXPECT_GE (p.value, 0.0);
        EXPECT_LE (p.value, 1.0);
    }
    // It wobbles about the lane: at its ends it sits on the lane's values.
    EXPECT_NEAR (g.front().value, 0.2, 0.02);
    EXPECT_NEAR (g.back().value, 0.8, 0.02);
    EXPECT_EQ (lane.lfos[0].startAnchor, 1) << "the anchors stay";

    // Nothing to render: no points rendered yet, or a range of 0.001 beat or less.
    lane.lfos = { laneLfo (2.0, 6.0, 1, 2), laneLfo (3.0, 3.0005, -1, -1) };
    // The second LFO keeps its two stale points, so its range of 0.0005 beat is what rules it out,
    // not a missing render. With both LFOs passed over, the refit reports false.
    lane.lfos[0].generatedPoints.clear();
    EXPECT_FALSE (pr::laneLfoRefit::refitCcLane (lane));
    EXPECT_TRUE (lane.lfos[0].generatedPoints.empty());
}

TEST (LaneLfoRefit, AnExpressionLfoGoesBackToItsAnchorPointsOnItsOwnCurve)
{
    model::NoteData note;
    note.lengthBeats = 4.0;
    // Times on a note's curve are fractions of the note's length, not beats: 0.3 on this note of 4
    // beats is 1.2 beats after its start.
    note.pressurePoints = { { 0.0, 0.3 }, { 0.3, 0.3 }, { 0.8, 0.6 }, { 1.0, 0.6 } };
    model::ExpressionLfo lfo;
    // The type picks the curve the LFO rides on: 0 is the pressure points, 1 the slide points.
    lfo.type = 0;
    lfo.startTime = 0.25; // stale: the anchors say 0.3..0.8
    lfo.endTime = 0.7;
    lfo.startAnchor = 1;
    lfo.endAnchor = 2;
    lfo.depth = 1.0;
    lfo.shapePoints = sineShape();
    note.expressionLfos = { lfo };
    // No render was set on this LFO, yet it gets one, whereas refitCcLane passes over an LFO
    // without rendered points. Times and values both come from the anchored points: point 1 gives
    // 0.3 and 0.3, point 2 gives 0.8 and 0.6.
    ASSERT_TRUE (pr::laneLfoRefit::refitExpressionLfos (note));
    const auto& after = note.expressionLfos[0];
    EXPECT_DOUBLE_EQ (after.startTime, 0.3);
    EXPECT_DOUBLE_EQ (after.endTime, 0.8);
    EXPECT_NEAR (after.startValue, 0.3, 1e-9);
    EXPECT_NEAR (after.endValue, 0.6, 1e-9);
    ASSERT_FALSE (after.generatedPoints.empty());
    EXPECT_NEAR (after.generatedPoints.front().time, 0.3, 1e-6);
    EXPECT_NEAR (after.generatedPoints.back().time, 0.8, 1e-6);

    // An LFO on a curve with no points rides on the lane's resting line: it keeps its range and
    // wobbles about 0.5, with its stale render replaced.
    note.expressionLfos[0].type = 1;
    // Without anchors there is no point to take a time from, so the range 0.2..0.6 has to come
    // through the refit unchanged.
    note.expressionLfos[0].startAnchor = note.expressionLfos[0].endAnchor = -1;
    note.expressionLfos[0].startTime = 0.2;
    note.expressionLfos[0].endTime = 0.6;
    // The stale points sit at 0.9, well off the resting line, so they would fail the centring
    // check if they survived.
    note.expressionLfos[0].generatedPoints = { { 0.2, 0.9 }, { 0.6, 0.9 } };
    note.slidePoints.clear();
    ASSERT_TRUE (pr::laneLfoRefit::refitExpressionLfos (note));
    const auto& resting = note.expressionLfos[0];
    EXPECT_DOUBLE_EQ (resting.startTime, 0.2);
    EXPECT_DOUBLE_EQ (resting.endTime, 0.6);
    EXPECT_DOUBLE_EQ (resting.startValue, 0.5);
    EXPECT_DOUBLE_EQ (resting.endValue, 0.5);
    ASSERT_GT (resting.generatedPoints.size(), 4u);
    EXPECT_NEAR (resting.generatedPoints.front().time, 0.2, 1e-6);
    EXPECT_NEAR (resting.generatedPoints.back().time, 0.6, 1e-6);
    // The two start at the opposite ends of the range so that the first point read replaces both.
    double low = 1.0, high = 0.0;
    for (const auto& p : resting.generatedPoints)
    {
        low = std::min (low, p.value);
        high = std::max (high, p.value);
    }
    EXPECT_LT (low, 0.5 - 0.05);
    EXPECT_GT (high, 0.5 + 0.05);
    // A wave from 0.3 to 0.7 adds up to 1.0 and passes; one from 0.4 to 0.8 adds up to 1.2 and
    // fails, although it also crosses the line.
    EXPECT_NEAR (low + high, 1.0, 0.02) << "the wave is centred on the resting line";
}

class LaneDragFollow : public ::testing::Test
{
protected:
    // The panel is opened and painted before any test body runs. The tests read chip and tab
    // rectangles from the lanes' state only after a paint.
    LaneDragFollow() : bench ({ 1000, 700 })
    {
        bench.roll().setExpressionPanelOpen (true);
        bench.paintReport();
    }
    pr::LanesState& lanes() { return bench.roll().registries().folderStates.get<pr::LanesState>(); }
    juce::Rectangle<float> area() { return bench.geometry().expressionLaneArea().toFloat(); }
    juce::Point<int> at (double beat, double value)
    {
        // The result is rounded to a whole pixel, so a dragged point lands near the requested beat
        // and value, not exactly on them. That is why the tests allow a tolerance against the
        // target but almost none between a point and its LFO.
        return juce::Point<float> (bench.geometry().beatToX (beat), pr::expressionValueToY (value, area())).roundToInt();
    }
    // Looks in the roll's model, not in the sequence, and gives nullptr for an unknown id. The
    // test asks again after an undo instead of keeping the earlier pointer.
    const model::CCAutomationLane* lane (int id)
    {
        for (const auto& l : bench.roll().context().model.lanes())
            if (l.laneId == id)
                return &l;
        return nullptr;
    }

    RollBench bench;
};

TEST_F (LaneDragFollow, DraggingAnAnchoredCcPointTakesItsLfoAlong)
{
    auto& seq = bench.sequence();
    const int id = seq.addCCLane (1, "");
    seq.setCCLanePoints (id, { { 0.0, 0.2 }, { 2.0, 0.2 }, { 6.0, 0.8 }, { 8.0, 0.8 } });
    // The stale render that laneLfo puts in matters here, because refitCcLane only renders an LFO
    // that already has points.
    seq.changeCCLane (id, [] (model::CCAutomationLane& lane) { lane.lfos = { laneLfo (2.0, 6.0, 1, 2) }; });
    seq.publishDirtyCCLanes();
    // The lane was built directly in the sequence, so the roll's model is synced and painted
    // before the lane's chip is pressed.
    bench.roll().context().model.syncLanes();
    bench.paintReport();
    bench.pressAt (lanes().areas.ccChips[0].getCentre().roundToInt());
    bench.release();
    bench.paintReport();
    // Read after the setup and the chip press, so the later comparison counts the drag alone.
    const int depth = bench.undoDepth();

    // The LFO's end point moves from beat 6 to beat 5 and up.
    bench.pressAt (at (6.0, 0.8));
    bench.dragToPoint (at (5.0, 0.9));
    bench.release();
    const auto* after = lane (id);
    ASSERT_NE (after, nullptr);
    ASSERT_EQ (after->lfos.size(), 1u) << "the LFO rides on";
    const auto& lfo = after->lfos[0];
    // The LFO's end is compared with the point itself, not with beat 5, since the two must agree
    // wherever the pixel rounding put the point.
    EXPECT_NEAR (lfo.endTime, after->points[2].time, 1e-9);
    EXPECT_NEAR (after->points[2].time, 5.0, 0.05);
    EXPECT_NEAR (lfo.endValue, after->points[2].value, 1e-9);
    EXPECT_EQ (lfo.endAnchor, 2);
    ASSERT_GT (lfo.generatedPoints.size(), 2u) << "rendered again over the new range";
    EXPECT_NEAR (lfo.generatedPoints.back().time, lfo.endTime, 1e-6);
    // Point and LFO change in one undo step, so a single Ctrl+Z takes both back together.
    EXPECT_EQ (bench.undoDepth(), depth + 1);

    bench.typeKey ("Ctrl+Z");
    EXPECT_DOUBLE_EQ (lane (id)->lfos.at (0).endTime, 6.0);
}

TEST_F (LaneDragFollow, DraggingAnAnchoredNoteCurvePointTakesItsLfoAlong)
{
    const int id = bench.addNote (60, 1.0, 4.0);
    bench.sequence().setPressurePoints (id, { { 0.0, 0.3 }, { 0.25, 0.3 }, { 0.75, 0.6 }, { 1.0, 0.6 } });
    {
        auto note = *bench.sequence().findNote (id);
        model::ExpressionLfo lfo;
        lfo.type = 0;
        lfo.startTime = 0.25;
        lfo.endTime = 0.75;
        lfo.startAnchor = 1;
        lfo.endAnchor = 2;
        lfo.depth = 1.0;
        lfo.shapePoints = sineShape();
        note.expressionLfos = { lfo };
        bench.sequence().replaceNotes ({ note });
    }
    bench.tick();
    bench.state().selection.primaryId = id;
    bench.state().selection.notes.insert (id);
    bench.pressAt (lanes().areas.tabs[1].getCentre().roundToInt());
    bench.release();
    bench.paintReport();

    // The note starts at beat 1 and lasts 4, so point 2 at 0.75 lies at beat 4 and is dragged to
    // beat 3, which is 0.5 along the note. That stays between its neighbours at 0.25 and 1.0, so
    // its index, and with it the end anchor, still fits.
    bench.pressAt (at (1.0 + 0.75 * 4.0, 0.6));
    bench.dragToPoint (at (1.0 + 0.5 * 4.0, 0.7));
    bench.release();
    const auto note = *bench.note (id);
    ASSERT_EQ (note.expressionLfos.size(), 1u);
    EXPECT_NEAR (note.pressurePoints[2].time, 0.5, 0.02);
    EXPECT_NEAR (note.expressionLfos[0].endTime, note.pressurePoints[2].time, 1e-9);
    EXPECT_NEAR (note.expressionLfos[0].endValue, note.pressurePoints[2].value, 1e-9);
    ASSERT_FALSE (note.expressionLfos[0].generatedPoints.empty());
    EXPECT_NEAR (note.expressionLfos[0].generatedPoints.back().time, note.expressionLfos[0].endTime, 1e-6);
}

TEST_F (LaneDragFollow, ANewPointGoesIntoEverySelectedNoteAndFollowsTheDragInEach)
{
    const int a = bench.addNote (60, 1.0, 4.0);
    const int b = bench.addNote (64, 2.0, 2.0);
    for (const int id : { a, b })
        bench.sequence().setPressurePoints (id, { { 0.0, 0.3 }, { 1.0, 0.3 } });
    bench.tick();
    auto& selection = bench.state().selection;
    selection.notes.insert (a);
    selection.notes.insert (b);
    // The press and drag positions below are worked out along the primary note, a.
    selection.primaryId = a;
    bench.pressAt (lanes().areas.tabs[1].getCentre().roundToInt());
    bench.release();
    bench.paintReport();
    const int depth = bench.undoDepth();

    // Halfway along a: beat 3. The point goes halfway along b too (beat 3 of b's 2..4).
    bench.pressAt (at (3.0, 0.5));
    // Beat 4 is 0.75 along a, which starts at 1 and lasts 4. The same fraction of b, which runs
    // from 2 to 4, is beat 3.5, so the notes share a fraction and not a beat.
    bench.dragToPoint (at (4.0, 0.8));
    bench.release();
    const auto pa = bench.note (a)->pressurePoints;
    const auto pb = bench.note (b)->pressurePoints;
    // Each curve began with two points, so three means the press added exactly one to each note.
    ASSERT_EQ (pa.size(), 3u);
    ASSERT_EQ (pb.size(), 3u);
    EXPECT_NEAR (pa[1].time, 0.75, 0.02);
    EXPECT_NEAR (pa[1].value, 0.8, 0.06);
    EXPECT_DOUBLE_EQ (pb[1].time, pa[1].time) << "the same place along the note";
    EXPECT_DOUBLE_EQ (pb[1].value, pa[1].value);
    EXPECT_EQ (bench.undoDepth(), depth + 1);
}

TEST_F (LaneDragFollow, DragStepsRefitAtMostEverySixteenMilliseconds)
{
    const auto& context = bench.roll().context();
    // Asking has a side effect: the call that answers true starts the wait, so an immediate second
    // call answers false. One tick of 33 ms is longer than the 16 ms wait and makes a refit due
    // again.
    EXPECT_TRUE (pr::laneLfoRefit::refitDue (context));
    EXPECT_FALSE (pr::laneLfoRefit::refitDue (context)) << "the same moment";
    bench.tick(); // 33 ms later
    EXPECT_TRUE (pr::laneLfoRefit::refitDue (context));
}
} // namespace lanelfofollowtest
