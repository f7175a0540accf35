// Double-clicks on pitch curves: adding a point to the selected note (on the curve while pitch
// snapping is on, at the pointer with Ctrl), removing a point, the guards that keep the clicks of a
// double-click from undoing each other, and Alt straightening a bent segment.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace model = glimmerkey::model;

namespace curvedoubleclickstest
{
struct CurveRoll
{
    RollBench bench { RollBench::Options { 1000, 600 } };
    int id = -1;

    CurveRoll()
    {
        id = bench.addNote (60, 2.0, 4.0);
        bench.showAround (4.0, 60.0);
    }
    std::vector<model::PitchPoint> curve() { return bench.note (id)->pitchPoints; }
    void later (std::uint32_t ms) { bench.clock().ms += ms; }
};

TEST (CurveDoubleClicks, TheFirstDoubleClickSelectsTheNoteTheNextAddsAPointOnTheCurve)
{
    CurveRoll roll;
    roll.bench.doubleClick (4.0, 60.0);
    EXPECT_TRUE (roll.bench.state().selection.isSelected (roll.id));
    EXPECT_TRUE (roll.curve().empty()) << "the press that selected the note adds nothing";

    roll.later (1000);
    roll.bench.doubleClick (4.0, 60.3); // off the note's line: snapping keeps the curve flat
    const auto points = roll.curve();
    ASSERT_EQ (points.size(), 3u) << "start, the new point, and an end point holding it";
    EXPECT_NEAR (points[1].time, 0.5, 1.0e-9);
    EXPECT_NEAR (points[1].pitch, 0.0, 1.0e-9);
    EXPECT_TRUE (points[2].original);
    EXPECT_EQ (roll.bench.undoDepth(), 1);

    // Ctrl leaves the point where the pointer is.
    roll.later (1000);
    roll.bench.doubleClick (5.0, 60.3, juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier);
    const auto bent = roll.curve();
    ASSERT_EQ (bent.size(), 4u);
    EXPECT_NEAR (bent[2].time, 0.75, 1.0e-9);
    EXPECT_GT (std::abs (bent[2].pitch), 0.05);
}

TEST (CurveDoubleClicks, APointIsRemovedButNotRightAfterItWasAdded)
{
    CurveRoll roll;
    roll.bench.sequence().setPitchPoints (roll.id, { { 0.0, 0.0 }, { 0.5, 2.0 }, { 1.0, 0.0 } });
    roll.bench.tick();
    roll.bench.state().selection.notes.insert (roll.id);
    roll.bench.state().selection.primaryId = roll.id;

    roll.bench.doubleClick (4.0, 62.0);
    ASSERT_EQ (roll.curve().size(), 2u) << "the point in the middle is gone";
    EXPECT_EQ (roll.bench.undoDepth(), 1);

    // A point just added by a double-click survives the double-click that follows on it.
    roll.later (1000);
    roll.bench.doubleClick (5.0, 60.0);
    const auto added = roll.curve().size();
    ASSERT_EQ (added, 3u);
    roll.later (100);
    roll.bench.doubleClick (5.0, 60.0);
    EXPECT_EQ (roll.curve().size(), added);

    // Later, a double-click on it removes it.
    roll.later (1000);
    roll.bench.doubleClick (5.0, 60.0);
    EXPECT_EQ (roll.curve().size(), added - 1);
}

TEST (CurveDoubleClicks, AltStraightensABentSegmentAndNothingElse)
{
    CurveRoll roll;
    model::PitchPoint a { 0.0, 0.0 }, b { 1.0, 4.0 };
    a.handleOutX = 0.3;
    a.handleOutY = 3.0;
    b.handleInX = -0.3;
    b.handleInY = -3.0;
    roll.bench.sequence().setPitchPoints (roll.id, { a, b });
    roll.bench.tick();
    roll.bench.state().selection.notes.insert (roll.id);
    roll.bench.state().selection.primaryId = roll.id;

    // Find the curve on screen where it is at the middle of the note.
    const double middle = roll.bench.note (roll.id)->pitchAt (4.0);
    roll.bench.doubleClick (4.0, 60.0 + middle, juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    const auto points = roll.curve();
    ASSERT_EQ (points.size(), 2u);
    EXPECT_EQ (points[0].handleOutX, 0.0);
    EXPECT_EQ (points[0].handleOutY, 0.0);
    EXPECT_EQ (points[1].handleInX, 0.0);
    EXPECT_EQ (points[1].handleInY, 0.0);
}
} // namespace curvedoubleclickstest
