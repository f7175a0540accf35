// Bezier handles and segment bends of lane points through the roll bench: Alt pulls handles out
// of a point, a press near a selected point's handle drags it, Alt on a selected point with
// handles takes them away, and Alt on a segment bends it; one undo step each.
#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;

namespace lanehandletest
{
const juce::ModifierKeys altLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);

bool hasHandles (const model::AutomationPoint& p)
{
    return p.handleInX != 0.0 || p.handleInY != 0.0 || p.handleOutX != 0.0 || p.handleOutY != 0.0;
}

class LaneHandles : public ::testing::Test
{
protected:
    LaneHandles() : bench ({ 1000, 700 })
    {
        bench.roll().setExpressionPanelOpen (true);
        bench.paintReport();
    }
    pr::LanesState& lanes() { return bench.roll().registries().folderStates.get<pr::LanesState>(); }
    juce::Rectangle<float> area() { return bench.geometry().expressionLaneArea().toFloat(); }
    juce::Point<float> at (double beat, double value)
    {
        return { bench.geometry().beatToX (beat), pr::expressionValueToY (value, area()) };
    }
    static juce::Point<int> pixel (juce::Point<float> p) { return { juce::roundToInt (p.x), juce::roundToInt (p.y) }; }
    int ccLane (std::vector<model::AutomationPoint> points)
    {
        auto& seq = bench.sequence();
        const int id = seq.addCCLane (1, "");
        seq.setCCLanePoints (id, points);
        bench.roll().context().model.syncLanes();
        bench.paintReport();
        const auto chip = lanes().areas.ccChips[0];
        bench.pressAt (pixel (chip.getCentre()));
        bench.release();
        bench.paintReport();
        return id;
    }
    std::vector<model::AutomationPoint> ccPoints (int id)
    {
        for (const auto& l : bench.sequence().copyCCLanes())
            if (l.laneId == id)
                return l.points;
        return {};
    }
    void drag (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        bench.pressAt (pixel (from), mods);
        bench.dragToPoint (pixel (to), mods);
        bench.release();
    }

    RollBench bench;
};

TEST_F (LaneHandles, AltPullsMirroredHandlesOutOfACcPoint)
{
    const int id = ccLane ({ { 0.0, 0.2 }, { 4.0, 0.5 }, { 8.0, 0.8 } });
    const auto p = at (4.0, 0.5);
    drag (p, p + juce::Point<float> (40.0f, -20.0f), altLeft);
    const auto pts = ccPoints (id);
    ASSERT_EQ (pts.size(), 3u);
    const auto& q = pts[1];
    EXPECT_NEAR (q.handleOutX, 40.0 / bench.geometry().pixelsPerBeat(), 0.05);
    EXPECT_NEAR (q.handleOutY, 20.0 * 1.1 / area().getHeight(), 0.02);
    EXPECT_DOUBLE_EQ (q.handleInX, -q.handleOutX);
    EXPECT_DOUBLE_EQ (q.handleInY, -q.handleOutY);
    EXPECT_FALSE (q.broken);
    EXPECT_DOUBLE_EQ (q.time, 4.0); // the point itself stays
    EXPECT_EQ (bench.undoDepth(), 1);
    EXPECT_TRUE (lanes().ccSelection.holds (id, 1));

    // A press near the selected point's handle, away from the point, drags the handle.
    const auto handle = p + juce::Point<float> (40.0f, -20.0f);
    drag (handle + juce::Point<float> (-2.0f, 2.0f), handle + juce::Point<float> (20.0f, 2.0f));
    const auto moved = ccPoints (id)[1];
    EXPECT_GT (moved.handleOutX, q.handleOutX);
    EXPECT_DOUBLE_EQ (moved.time, 4.0);
    EXPECT_EQ (bench.undoDepth(), 2);

    // Alt on the selected point with handles takes them away at once.
    bench.pressAt (pixel (p), altLeft);
    bench.release();
    EXPECT_FALSE (hasHandles (ccPoints (id)[1]));
    EXPECT_EQ (bench.undoDepth(), 3);
    bench.typeKey ("Ctrl+Z");
    EXPECT_TRUE (hasHandles (ccPoints (id)[1]));
}

TEST_F (LaneHandles, APressCloseToThePointTakesThePointNotItsHandle)
{
    const int id = ccLane ({ { 0.0, 0.2 }, { 4.0, 0.5 }, { 8.0, 0.8 } });
    // Put the out handle 8 px right of the point.
    auto pts = ccPoints (id);
    pts[1].handleOutX = 8.0 / bench.geometry().pixelsPerBeat();
    pts[1].handleOutY = 0.0;
    pts[1].handleInX = -pts[1].handleOutX;
    bench.sequence().setCCLanePoints (id, pts);
    bench.roll().context().model.syncLanes();
    const auto p = at (4.0, 0.5);
    bench.pressAt (pixel (p)); // select it
    bench.release();
    ASSERT_TRUE (lanes().ccSelection.holds (id, 1));
    // 6 px from the point (2 from the handle): the point moves.
    drag (p + juce::Point<float> (6.0f, 0.0f), p + juce::Point<float> (6.0f, -30.0f));
    EXPECT_GT (ccPoints (id)[1].value, 0.6);
}

// Two selected points whose facing handles end on the same spot: the press takes the handle on
// whose stem it lies (its point beyond it), not merely the first within reach.
TEST_F (LaneHandles, OfTwoHandlesEndingTogetherThePressTakesTheOneItsStemLeadsTo)
{
    const int id = ccLane ({ { 0.0, 0.2 }, { 4.0, 0.5 }, { 6.0, 0.5 }, { 10.0, 0.8 } });
    const float ppb = bench.geometry().pixelsPerBeat();
    const float gap = (at (6.0, 0.5).x - at (4.0, 0.5).x) / 2.0f;
    ASSERT_GT (gap, 12.0f) << "the handles must reach well past the points' own 7 px";
    auto pts = ccPoints (id);
    pts[1].handleOutX = gap / ppb;  // the left point's out handle ends halfway
    pts[2].handleInX = -gap / ppb; // and so does the right point's in handle
    pts[1].broken = pts[2].broken = true;
    bench.sequence().setCCLanePoints (id, pts);
    bench.roll().context().model.syncLanes();
    const auto middle = at (5.0, 0.5);

    const struct
    {
        const char* what;
        float side; ///< where the press lies from the common end
        int point;  ///< whose handle moves
    } cases[] = { { "on the left point's stem", -4.0f, 1 }, { "on the right point's stem", 4.0f, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        lanes().ccSelection.clear();
        lanes().ccSelection.owner = id;
        lanes().ccSelection.indexes = { 1, 2 };
        const auto before = ccPoints (id);
        const auto from = middle + juce::Point<float> (c.side, 0.0f);
        drag (from, from + juce::Point<float> (0.0f, -30.0f));
        const auto after = ccPoints (id);
        const int other = c.point == 1 ? 2 : 1;
        const auto moved = [] (const model::AutomationPoint& a, const model::AutomationPoint& b) {
            return a.handleInY != b.handleInY || a.handleOutY != b.handleOutY;
        };
        EXPECT_TRUE (moved (before[(size_t) c.point], after[(size_t) c.point]));
        EXPECT_FALSE (moved (before[(size_t) other], after[(size_t) other]));
        bench.typeKey ("Ctrl+Z");
    }
}

TEST_F (LaneHandles, AltOnACcSegmentAimsBothHandlesAtThePointer)
{
    const int id = ccLane ({ { 0.0, 0.2 }, { 8.0, 0.6 } });
    const auto onCurve = at (4.0, 0.4);
    drag (onCurve, onCurve + juce::Point<float> (0.0f, -40.0f), altLeft);
    const auto pts = ccPoints (id);
    ASSERT_EQ (pts.size(), 2u); // no point was made
    EXPECT_TRUE (pts[0].broken);
    EXPECT_TRUE (pts[1].broken);
    EXPECT_GT (pts[0].handleOutX, 0.0);
    EXPECT_LT (pts[1].handleInX, 0.0);
    EXPECT_GT (pts[0].handleOutY, 0.0);
    EXPECT_EQ (lanes().ccSelection.indexes, (std::set<int> { 0, 1 }));
    EXPECT_EQ (bench.undoDepth(), 1);
    bench.typeKey ("Ctrl+Z");
    EXPECT_FALSE (ccPoints (id)[0].broken);
}

TEST_F (LaneHandles, AltOnANoteCurveSegmentBendsItWithinTheSegment)
{
    const int id = bench.addNote (60, 1.0, 4.0);
    bench.sequence().setPressurePoints (id, { { 0.0, 0.2 }, { 1.0, 0.6 } });
    bench.tick();
    bench.state().selection.primaryId = id;
    bench.state().selection.notes.insert (id);
    bench.pressAt (pixel (lanes().areas.tabs[1].getCentre()));
    bench.release();
    bench.paintReport();
    const auto onCurve = at (3.0, 0.4);
    drag (onCurve, at (3.0, 0.9), altLeft);
    const auto n = *bench.note (id);
    ASSERT_EQ (n.pressurePoints.size(), 2u);
    const auto& a = n.pressurePoints[0];
    const auto& b = n.pressurePoints[1];
    EXPECT_TRUE (a.broken && b.broken);
    EXPECT_NEAR (a.handleOutX, 0.5, 0.02);
    EXPECT_NEAR (a.handleOutY, 0.9 - 0.2, 0.03);
    EXPECT_NEAR (b.handleInX, -0.5, 0.02);
    EXPECT_NEAR (b.handleInY, 0.9 - 0.6, 0.03);
    EXPECT_EQ (bench.undoDepth(), 1);
}

TEST_F (LaneHandles, AltFindsANoteCurveSegmentWhereItIsDrawnNotOnTheStraightLine)
{
    const int id = bench.addNote (60, 1.0, 4.0);
    // Handles bow the segment well above the straight line between its points.
    const std::vector<model::AutomationPoint> bowed { { 0.0, 0.2, 0.0, 0.0, 0.3, 0.6 }, { 1.0, 0.2, -0.3, 0.6, 0.0, 0.0 } };
    bench.sequence().setPressurePoints (id, bowed);
    bench.tick();
    bench.state().selection.primaryId = id;
    bench.state().selection.notes.insert (id);
    bench.pressAt (pixel (lanes().areas.tabs[1].getCentre()));
    bench.release();
    bench.paintReport();
    const double drawn = glimmerkey::model::evaluateExpressionCurve (bowed, 0.5);
    ASSERT_GT (drawn, 0.5);

    // On the straight line, far from the drawn curve: no segment there (Alt then adds a point).
    bench.pressAt (pixel (at (3.0, 0.2)), altLeft);
    bench.release();
    EXPECT_EQ (bench.note (id)->pressurePoints.size(), 3u);
    bench.typeKey ("Ctrl+Z");
    ASSERT_EQ (bench.note (id)->pressurePoints.size(), 2u);

    // On the curve as drawn: the segment bends.
    drag (at (3.0, drawn), at (3.0, 0.9), altLeft);
    const auto n = *bench.note (id);
    ASSERT_EQ (n.pressurePoints.size(), 2u);
    EXPECT_TRUE (n.pressurePoints[0].broken && n.pressurePoints[1].broken);
}

TEST_F (LaneHandles, HandleHeightsStayInsideTheLaneRange)
{
    const int id = ccLane ({ { 0.0, 0.2 }, { 4.0, 0.9 }, { 8.0, 0.8 } });
    const auto p = at (4.0, 0.9);
    drag (p, p + juce::Point<float> (30.0f, -200.0f), altLeft);
    const auto q = ccPoints (id)[1];
    EXPECT_LE (q.value + q.handleOutY, 1.0 + 1e-9);
    EXPECT_GE (q.value + q.handleInY, -1e-9);
    EXPECT_TRUE (q.broken); // the limited heights no longer mirror
}
TEST_F (LaneHandles, HoldingAPlainPressOnAHandleTogglesLinkedAndIndependentHandles)
{
    const int id = ccLane ({ { 0.0, 0.2 }, { 4.0, 0.5 }, { 8.0, 0.8 } });
    auto pts = ccPoints (id);
    pts[1].handleOutX = 40.0 / bench.geometry().pixelsPerBeat();
    pts[1].handleOutY = 0.1;
    pts[1].handleInX = -pts[1].handleOutX;
    pts[1].handleInY = -0.1;
    bench.sequence().setCCLanePoints (id, pts);
    bench.roll().context().model.syncLanes();
    const auto p = at (4.0, 0.5);
    bench.pressAt (pixel (p)); // select it
    bench.release();
    const auto handle = at (4.0 + pts[1].handleOutX, 0.6);

    // Held still past 400 ms: independent.
    bench.pressAt (pixel (handle));
    bench.tick (11); // 363 ms: not yet
    EXPECT_FALSE (ccPoints (id)[1].broken);
    bench.tick (2);
    EXPECT_TRUE (ccPoints (id)[1].broken);
    EXPECT_EQ (bench.toast(), "Handles independent");
    bench.release();

    // Let the in handle go elsewhere, then hold the out handle again: linked, the in handle
    // mirroring the pressed one.
    pts = ccPoints (id);
    pts[1].handleInX = -0.1;
    pts[1].handleInY = -0.3;
    bench.sequence().setCCLanePoints (id, pts);
    bench.roll().context().model.syncLanes();
    bench.pressAt (pixel (handle));
    bench.tick (13);
    const auto linked = ccPoints (id)[1];
    EXPECT_FALSE (linked.broken);
    EXPECT_DOUBLE_EQ (linked.handleInX, -linked.handleOutX);
    EXPECT_DOUBLE_EQ (linked.handleInY, -linked.handleOutY);
    EXPECT_EQ (bench.toast(), "Handles linked");
    bench.release();

    // A released press, or one with a modifier, toggles nothing.
    bench.pressAt (pixel (handle));
    bench.release();
    bench.tick (13);
    EXPECT_FALSE (ccPoints (id)[1].broken);
    bench.pressAt (pixel (handle), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    bench.tick (13);
    bench.release();
    EXPECT_FALSE (ccPoints (id)[1].broken);
}

TEST_F (LaneHandles, HoldingANoteCurveHandleTogglesItsPointToo)
{
    const int id = bench.addNote (60, 1.0, 4.0);
    bench.sequence().setPressurePoints (id, { { 0.0, 0.2 }, { 0.5, 0.5, -0.1, -0.1, 0.1, 0.1 }, { 1.0, 0.6 } });
    bench.tick();
    bench.state().selection.primaryId = id;
    bench.state().selection.notes.insert (id);
    bench.pressAt (pixel (lanes().areas.tabs[1].getCentre()));
    bench.release();
    bench.paintReport();
    const auto p = at (3.0, 0.5);
    bench.pressAt (pixel (p)); // select the point
    bench.release();
    ASSERT_TRUE (lanes().exprSelection.holds (id, 1));
    const auto handle = at (1.0 + (0.5 + 0.1) * 4.0, 0.6);
    bench.pressAt (pixel (handle));
    bench.tick (13);
    bench.release();
    EXPECT_TRUE (bench.note (id)->pressurePoints[1].broken);
    EXPECT_EQ (bench.toast(), "Handles independent");
}
} // namespace lanehandletest
