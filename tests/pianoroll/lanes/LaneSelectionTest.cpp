// Box selection and group moves of lane points through the roll bench: Ctrl+drag over a CC lane
// or the primary note's curve selects the points inside the box, and a drag on one of several
// selected points moves them together as one undo step.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;

namespace laneselectiontest
{
// Drives box selection and group drags on lane points and reads the outcome from both LanesState
// and the sequence. Points are put in the model first, then synced or ticked into the roll, and
// the lane is chosen by clicking its tab or chip. A Ctrl+drag fills ccSelection or exprSelection,
// each with an owner id and point indexes, and a later plain drag on a selected point moves that
// whole set. Positions go through the same beat and value mappings as the roll, so the expected
// results hold up to pixel rounding.
const juce::ModifierKeys ctrlLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

class LaneSelection : public ::testing::Test
{
protected:
    LaneSelection() : bench ({ 1000, 700 })
    {
        bench.roll().setExpressionPanelOpen (true);
        bench.paintReport();
    }
    pr::LanesState& lanes() { return bench.roll().registries().folderStates.get<pr::LanesState>(); }
    juce::Rectangle<float> laneArea() { return bench.geometry().expressionLaneArea().toFloat(); }
    // The result is a whole pixel, so a point dragged here ends near the given beat and value
    // rather than exactly on them; the looser tolerances in the tests allow for that.
    juce::Point<int> laneAt (double beat, double value)
    {
        return { juce::roundToInt (bench.geometry().beatToX (beat)), juce::roundToInt (pr::expressionValueToY (value, laneArea())) };
    }
    void clickTab (juce::Rectangle<float> box)
    {
        bench.pressAt ({ juce::roundToInt (box.getCentreX()), juce::roundToInt (box.getCentreY()) });
        bench.release();
        bench.paintReport();
    }
    // The order matters: the points are stored before syncLanes, and the paint comes before the
    // click because the click reads the chip's box from LanesState. It uses the first chip, so it
    // suits a test with a single CC lane.
    int ccLane (std::vector<model::AutomationPoint> points)
    {
        auto& seq = bench.sequence();
        const int id = seq.addCCLane (1, "");
        seq.setCCLanePoints (id, points);
        bench.roll().context().model.syncLanes();
        bench.paintReport();
        clickTab (lanes().areas.ccChips[0]);
        return id;
    }
    // Gives a fresh copy of the stored points, so tests call it again after each gesture. An
    // unknown id gives an empty list, which must not be indexed.
    std::vector<model::AutomationPoint> ccPoints (int id)
    {
        for (const auto& l : bench.sequence().copyCCLanes())
            if (l.laneId == id)
                return l.points;
        return {};
    }
    void box (juce::Point<int> from, juce::Point<int> to, juce::ModifierKeys mods = ctrlLeft)
    {
        bench.pressAt (from, mods);
        bench.dragToPoint (to, mods);
        bench.release();
    }

    RollBench bench;
};

TEST_F (LaneSelection, ABoxOverACcLaneSelectsThePointsInsideItAndNoUndoStep)
{
    const int id = ccLane ({ { 0.0, 0.2 }, { 2.0, 0.5 }, { 4.0, 0.6 }, { 6.0, 0.3 }, { 8.0, 0.8 } });
    // The box spans beats 1.5 to 4.5 and nearly the full value range, so the points at beats 2 and
    // 4, indexes 1 and 2, are inside and the rest fall outside by time.
    box (laneAt (1.5, 0.95), laneAt (4.5, 0.05));
    EXPECT_EQ (lanes().ccSelection.owner, id);
    EXPECT_EQ (lanes().ccSelection.indexes, (std::set<int> { 1, 2 }));
    EXPECT_FALSE (lanes().ccMarquee.active);
    EXPECT_EQ (bench.undoDepth(), 0);
    EXPECT_EQ (ccPoints (id).size(), 5u); // no point was made

    // The box selects exactly what lies inside it; with Shift a press that draws no box keeps
    // the selection, without Shift it clears it.
    const auto shiftCtrl = juce::ModifierKeys (ctrlLeft.getRawFlags() | juce::ModifierKeys::shiftModifier);
    // The press is at beat 5.5, between the points at 4 and 6, and is released without a move, so
    // no box opens.
    bench.pressAt (laneAt (5.5, 0.95), shiftCtrl);
    bench.release();
    EXPECT_EQ (lanes().ccSelection.indexes, (std::set<int> { 1, 2 }));
    // Without Shift a new box starts afresh.
    box (laneAt (7.5, 0.95), laneAt (8.5, 0.05));
    EXPECT_EQ (lanes().ccSelection.indexes, (std::set<int> { 4 }));
}

TEST_F (LaneSelection, SelectedCcPointsMoveTogetherAndStopAtTheirNeighbours)
{
    const int id = ccLane ({ { 0.0, 0.2 }, { 2.0, 0.5 }, { 4.0, 0.6 }, { 6.0, 0.3 } });
    box (laneAt (1.5, 0.95), laneAt (4.5, 0.05));
    ASSERT_EQ (lanes().ccSelection.indexes.size(), 2u);
    bench.pressAt (laneAt (2.0, 0.5));
    // The grabbed point moves by +0.5 beats and +0.1 in value, and the other selected point takes
    // the same shift: from (4.0, 0.6) to (4.5, 0.7).
    bench.dragToPoint (laneAt (2.5, 0.6));
    bench.release();
    auto p = ccPoints (id);
    EXPECT_NEAR (p[1].time, 2.5, 0.05);
    EXPECT_NEAR (p[2].time, 4.5, 0.05);
    EXPECT_NEAR (p[1].value, 0.6, 0.02);
    EXPECT_NEAR (p[2].value, 0.7, 0.02);
    EXPECT_DOUBLE_EQ (p[0].time, 0.0);
    EXPECT_DOUBLE_EQ (p[3].time, 6.0);
    EXPECT_EQ (bench.undoDepth(), 1);

    // A drag far right stops the last selected point just before its unselected neighbour.
    bench.pressAt (laneAt (p[1].time, p[1].value));
    bench.dragToPoint (laneAt (p[1].time + 10.0, p[1].value));
    bench.release();
    p = ccPoints (id);
    // Ten beats further would carry the group past the unselected point at beat 6. The last
    // selected point stops 0.001 before it, and the grabbed one stays behind that, so the time
    // order holds.
    EXPECT_NEAR (p[2].time, 6.0 - 0.001, 1.0e-6);
    EXPECT_LT (p[1].time, p[2].time);
    // One undo for each of the two drags, which brings the point back to beat 2.
    bench.typeKey ("Ctrl+Z");
    bench.typeKey ("Ctrl+Z");
    EXPECT_DOUBLE_EQ (ccPoints (id)[1].time, 2.0);
}

TEST_F (LaneSelection, SelectedCcPointsMoveByTheLaneStepsUnlessAltIsHeld)
{
    lanes().expressionSnap = true;
    const int id = ccLane ({ { 0.0, 0.2 }, { 2.0, 0.5 }, { 4.0, 0.6 }, { 8.0, 0.3 } });
    box (laneAt (1.5, 0.95), laneAt (4.5, 0.05));
    ASSERT_EQ (lanes().ccSelection.indexes.size(), 2u);
    // The step depends on the lane's height, so it is asked for here rather than written as a
    // number.
    const double step = pr::laneValueSnapStep (laneArea().getHeight());
    bench.pressAt (laneAt (2.0, 0.5));
    bench.dragToPoint (laneAt (2.63, 0.5 + 0.4 * step));
    bench.release();
    auto p = ccPoints (id);
    // The expected beat is worked out from the rounded pixel, because the drag delivers that pixel
    // and not beat 2.63 itself.
    const double onGrid = pr::snapBeatNonNegative (bench.roll().context(), bench.geometry().xToBeat ((float) laneAt (2.63, 0.5).x), false);
    // If 2.63 were itself on the grid, the checks below could not tell a snapped move from a free
    // one.
    ASSERT_NE (onGrid, 2.63);
    EXPECT_NEAR (p[1].time, onGrid, 1e-6) << "the move lands on the grid";
    // The second point keeps its distance of 2 beats from the grabbed one; it is shifted by the
    // same amount, not snapped by itself.
    EXPECT_NEAR (p[2].time, 4.0 + onGrid - 2.0, 1e-6);
    EXPECT_NEAR (p[1].value, 0.5, 1e-6) << "less than half a step: the values stay";

    const auto altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    bench.pressAt (laneAt (onGrid, 0.5)); // Alt at the press pulls handles; held while dragging
    bench.dragToPoint (laneAt (onGrid + 0.13, 0.5 + 0.4 * step), altLeft);
    bench.release();
    p = ccPoints (id);
    EXPECT_NEAR (p[1].time, onGrid + 0.13, 0.05) << "Alt: off the grid";
    // The drag asks for 0.4 of a step. With a step of 0.1 that is 0.04, and the check wants more
    // than 0.02, which leaves room for pixel rounding yet fails if the value had stayed put.
    EXPECT_GT (p[1].value, 0.5 + 0.2 * step);
}

TEST_F (LaneSelection, ABoxOverTheNoteCurveSelectsAndTheGroupMovesInsideTheNote)
{
    const int id = bench.addNote (60, 1.0, 4.0);
    auto& seq = bench.sequence();
    seq.setPressurePoints (id, { { 0.0, 0.2 }, { 0.25, 0.4 }, { 0.5, 0.5 }, { 1.0, 0.3 } });
    bench.tick();
    bench.state().selection.primaryId = id;
    bench.state().selection.notes.insert (id);
    clickTab (lanes().areas.tabs[1]);
    box (laneAt (1.5, 0.95), laneAt (3.5, 0.05)); // times 0.125 .. 0.625 of the note
    EXPECT_EQ (lanes().exprSelection.owner, id);
    EXPECT_EQ (lanes().exprSelection.indexes, (std::set<int> { 1, 2 }));
    EXPECT_EQ (bench.note (id)->pressurePoints.size(), 4u);

    // Point 1 sits at beat 1 + 0.25 * 4 = 2. Raising it by 0.2 takes point 2 from 0.5 to 0.7,
    // while the unselected point 0 keeps its value.
    bench.pressAt (laneAt (2.0, 0.4));
    bench.dragToPoint (laneAt (2.0, 0.6));
    bench.release();
    const auto p = bench.note (id)->pressurePoints;
    EXPECT_NEAR (p[1].value, 0.6, 0.02);
    EXPECT_NEAR (p[2].value, 0.7, 0.02);
    EXPECT_NEAR (p[0].value, 0.2, 1e-9);
    EXPECT_EQ (bench.undoDepth(), 1);
    // Past the note's end every time stays at most 1.
    bench.pressAt (laneAt (2.0, 0.6));
    // Beat 20 would be (20 - 1) / 4 = 4.75 of the note, far past its end.
    bench.dragToPoint (laneAt (20.0, 0.6));
    bench.release();
    const auto moved = *bench.note (id);
    for (const auto& q : moved.pressurePoints)
        EXPECT_LE (q.time, 1.0);
}
TEST_F (LaneSelection, DraggingANotePointMakesItsValueTheLastEditedOne)
{
    const int id = bench.addNote (60, 1.0, 4.0);
    bench.sequence().setSlidePoints (id, { { 0.0, 0.2 }, { 0.5, 0.5 }, { 1.0, 0.3 } });
    bench.tick();
    bench.state().selection.primaryId = id;
    bench.state().selection.notes.insert (id);
    clickTab (lanes().areas.tabs[2]);
    // The middle point lies at beat 1 + 0.5 * 4 = 3.
    bench.pressAt (laneAt (3.0, 0.5));
    bench.dragToPoint (laneAt (3.0, 0.8));
    bench.release();
    EXPECT_NEAR (bench.note (id)->slidePoints[1].value, 0.8, 0.02);
    // The slide curve is tab 2 but entry 1 of the inherited values, as the velocity tab has no
    // place in that count.
    EXPECT_NEAR (bench.state().look.newNoteExpression.inherited[1], 0.8, 0.02);
}
} // namespace laneselectiontest
