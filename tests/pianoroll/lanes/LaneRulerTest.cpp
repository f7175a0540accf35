// Presses on the expression panel's ruler through the roll bench: a cursor or a range in beats
// on a CC lane, in fractions of the primary note on the note lanes, snapped unless Alt is held.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <set>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace laneruletest
{
// Plays mouse presses on the strip just above the expression lane and checks the cursor or range
// left in LanesState. The fixture opens the panel and paints; tab then picks a lane, rulerAt turns
// a beat into a pixel, and click or a press, drag and release sends the gesture through the bench.
// CC lanes write ccTimeCursor and ccTimeRange in beats, while note lanes write noteTimeCursor and
// noteTimeRange relative to the primary note. Where the undo depth is checked it stays at 0, since
// these gestures edit nothing.
const juce::ModifierKeys altLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);

class LaneRuler : public ::testing::Test
{
protected:
    LaneRuler() : bench ({ 1000, 700 })
    {
        bench.roll().setExpressionPanelOpen (true);
        bench.paintReport();
    }
    pr::LanesState& lanes() { return bench.roll().registries().folderStates.get<pr::LanesState>(); }
    // The y lies 9 pixels above the lane's top edge, so the press lands on the ruler and not among
    // the points. Both coordinates are rounded to whole pixels, so an unsnapped beat read back can
    // differ slightly from the one asked for.
    juce::Point<int> rulerAt (double beat)
    {
        const auto lane = bench.geometry().expressionLaneArea().toFloat();
        return { juce::roundToInt (bench.geometry().beatToX (beat)), juce::roundToInt (lane.getY() - 9.0f) };
    }
    // Indexes 0 to 3 click the fixed tabs and 4 clicks the first CC chip. The boxes are read from
    // the areas in LanesState, so a test using 4 first adds a CC lane, syncs and paints.
    void tab (int index)
    {
        const auto box = index < 4 ? lanes().areas.tabs[(size_t) index] : lanes().areas.ccChips[0];
        bench.pressAt ({ juce::roundToInt (box.getCentreX()), juce::roundToInt (box.getCentreY()) });
        bench.release();
        bench.paintReport();
    }
    void click (juce::Point<int> p, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        bench.pressAt (p, mods);
        bench.release();
    }

    RollBench bench;
};

TEST_F (LaneRuler, OnACcLaneACursorOrARangeInBeatsSnappedUnlessAlt)
{
    bench.sequence().addCCLane (1, "");
    bench.roll().context().model.syncLanes();
    bench.paintReport();
    tab (4);
    click (rulerAt (3.04));
    EXPECT_TRUE (lanes().ccTimeCursor.on);
    EXPECT_DOUBLE_EQ (lanes().ccTimeCursor.beat, 3.0);
    bench.pressAt (rulerAt (3.1), altLeft);
    // The cursor is already set while the button is down. The tolerance covers pixel rounding, and
    // the next check rules out a snap back to 3.0.
    EXPECT_NEAR (lanes().ccTimeCursor.beat, 3.1, 0.03);
    EXPECT_NE (lanes().ccTimeCursor.beat, 3.0);
    bench.release();

    bench.pressAt (rulerAt (2.0), juce::ModifierKeys::rightButtonModifier);
    bench.dragToPoint (rulerAt (4.0), juce::ModifierKeys::rightButtonModifier);
    bench.release();
    EXPECT_TRUE (lanes().ccTimeRange.on);
    // Taking the smaller and larger end keeps the check independent of which of b0 and b1 holds
    // the start of the drag.
    EXPECT_DOUBLE_EQ (juce::jmin (lanes().ccTimeRange.b0, lanes().ccTimeRange.b1), 2.0);
    EXPECT_DOUBLE_EQ (juce::jmax (lanes().ccTimeRange.b0, lanes().ccTimeRange.b1), 4.0);
    // A left press places a cursor and hides the range.
    click (rulerAt (1.0));
    EXPECT_FALSE (lanes().ccTimeRange.on);
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST_F (LaneRuler, OnANoteLaneItIsAFractionOfThePrimaryNoteClampedToIt)
{
    tab (1);
    // Without a primary note the ruler takes no cursor.
    click (rulerAt (2.0));
    EXPECT_FALSE (lanes().noteTimeCursor.on);

    const int id = bench.addNote (60, 2.0, 4.0);
    bench.state().selection.primaryId = id;
    bench.state().selection.notes.insert (id);
    click (rulerAt (3.0));
    EXPECT_TRUE (lanes().noteTimeCursor.on);
    EXPECT_EQ (lanes().noteTimeCursor.noteId, id);
    // The note starts at beat 2 and is 4 long, so beat 3 gives (3 - 2) / 4 = 0.25.
    EXPECT_DOUBLE_EQ (lanes().noteTimeCursor.f, 0.25);
    click (rulerAt (9.0)); // past the note's end
    // Beat 9 would give (9 - 2) / 4 = 1.75, which is held to 1; beat 0.5 below would give -0.375
    // and is held to 0.
    EXPECT_DOUBLE_EQ (lanes().noteTimeCursor.f, 1.0);
    click (rulerAt (0.5)); // before its start
    EXPECT_DOUBLE_EQ (lanes().noteTimeCursor.f, 0.0);

    // A deleted primary note takes no press.
    lanes().noteTimeCursor.on = false;
    bench.sequence().removeNote (id);
    bench.tick();
    click (rulerAt (3.0));
    EXPECT_FALSE (lanes().noteTimeCursor.on);
}

TEST_F (LaneRuler, TheVelocityLaneTakesNoRulerCursor)
{
    const int id = bench.addNote (60, 2.0, 4.0);
    bench.state().selection.primaryId = id;
    tab (0);
    // Beat 3 lies inside the primary note, so it is the velocity lane, not a missing note, that
    // keeps the cursor off.
    click (rulerAt (3.0));
    EXPECT_FALSE (lanes().noteTimeCursor.on);
    EXPECT_FALSE (lanes().ccTimeCursor.on);
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST_F (LaneRuler, ARangeLetGoOfSelectsThePointsItCoversAndATinyOneIsPutAway)
{
    const int laneId = bench.sequence().addCCLane (1, "");
    for (const double t : { 1.0, 2.0, 3.0, 4.0, 5.0 })
        bench.sequence().addCCLanePoint (laneId, t, 0.5);
    bench.roll().context().model.syncLanes();
    bench.paintReport();
    tab (4);
    bench.pressAt (rulerAt (2.0), juce::ModifierKeys::rightButtonModifier);
    bench.dragToPoint (rulerAt (4.0), juce::ModifierKeys::rightButtonModifier);
    bench.release();
    EXPECT_TRUE (lanes().ccTimeRange.on);
    EXPECT_EQ (lanes().ccSelection.owner, laneId);
    EXPECT_EQ (lanes().ccSelection.indexes, (std::set<int> { 1, 2, 3 })) << "the points at beats 2, 3 and 4, ends included";

    bench.pressAt (rulerAt (3.0), juce::ModifierKeys::rightButtonModifier);
    bench.release();
    EXPECT_FALSE (lanes().ccTimeRange.on) << "a range that never opened is put away";

    // On a note lane: a fraction of the primary note, over its pressure curve.
    const int id = bench.addNote (60, 2.0, 4.0);
    bench.sequence().setPressurePoints (id, { { 0.0, 1.0 }, { 0.25, 0.5 }, { 0.5, 0.7 }, { 1.0, 1.0 } });
    bench.tick();
    bench.state().selection.primaryId = id;
    bench.state().selection.notes.insert (id);
    tab (1);
    // The drag runs from (2.5 - 2) / 4 = 0.125 to (4 - 2) / 4 = 0.5 of the note. It covers the
    // points at 0.25 and 0.5, the latter exactly on the end, and leaves out those at 0.0 and 1.0.
    bench.pressAt (rulerAt (2.5), juce::ModifierKeys::rightButtonModifier);
    bench.dragToPoint (rulerAt (4.0), juce::ModifierKeys::rightButtonModifier);
    bench.release();
    EXPECT_TRUE (lanes().noteTimeRange.on);
    EXPECT_EQ (lanes().exprSelection.owner, id);
    EXPECT_EQ (lanes().exprSelection.indexes, (std::set<int> { 1, 2 }));
    EXPECT_EQ (bench.undoDepth(), 0) << "choosing points is no edit";
}
} // namespace laneruletest
