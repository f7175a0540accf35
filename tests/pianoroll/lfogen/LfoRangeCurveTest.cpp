// Shaping the curve an LFO rides on in the grid while the LFO generator is open on a note's
// points: drag, add, bend and remove the span's inner points; the generator follows at once, the
// note takes the curve only at Apply, Cancel leaves it as it was.
#include "dialogs/lfo/LFODialog.h"
#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lfogen/LfoRangeCurve.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
namespace span = glimmerkey::pianoroll::lfoSpanSession;

namespace
{
const juce::ModifierKeys plainLeft = juce::ModifierKeys::leftButtonModifier;
// The flags are combined because the press must carry the left button as well as Alt; Alt on its
// own would describe a held key without a button.
const juce::ModifierKeys altPress = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
const juce::ModifierKeys rightPress = juce::ModifierKeys::rightButtonModifier;

/** A note (60, beats 1..3) whose points are 0 at 0, +1 at 0.5 and 0 at 1, with the LFO generator
    open on its whole curve: the range's only inner point is at beat 2, pitch 61. */
struct RangeFixture : ::testing::Test
{
    // The bench has to stay the first member: members are initialised in declaration order, and
    // both sequence and context are references taken from it.
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    const pianoroll::RollContext& context = bench.roll().context();
    int id = -1;
    model::NoteData before;
    dialogs::LFODialog* dialog = nullptr;

    RangeFixture()
    {
        bench.showAround (0.0, 62.0);
        // Half a beat on this two-beat note is a quarter of its curve, so a drag to beat 2.5 lands
        // on time (2.5 - 1) / 2 = 0.75.
        bench.state().grid.gridSetting = 4; // eighths
        id = bench.addNote (60, 1.0, 2.0);
        std::vector<model::PitchPoint> points (3);
        points[1].time = 0.5;
        points[1].pitch = 1.0;
        points[2].time = 1.0;
        sequence.setPitchPoints (id, points);
        // The history is emptied after the curve is set, so the undo depths the tests read count
        // only what the generator does. The copy in before is taken at the same point and holds
        // the finished curve, not the bare note.
        sequence.clearHistory();
        before = *sequence.findNote (id);
        bench.tick();
        context.state.selection.primaryId = id;
        context.state.selection.notes.insert (id);
        // A fatal assertion cannot be used in a constructor, so a failed opening only records an
        // error here and dialog can stay null. That is why each test first asserts that it is not
        // null.
        EXPECT_TRUE (context.registries.commands.perform (context, "openLFODialog"));
        dialog = span::openDialog (bench.roll().editSessions());
        test::runPostedMessages();
    }
    // Despite its name, originalPoints holds the curve as reshaped so far, while the note itself
    // is still unchanged. The result is a reference to live state: a point added or removed can
    // invalidate a reference to one of its elements, so the tests ask again after such an edit.
    const std::vector<model::PitchPoint>& range() { return context.state.curveEdit.lfoRange.originalPoints; }
    int last() { return context.state.curveEdit.lfoRange.last; }
    /** The curve the generator renders on, at a fraction of the note. */
    double baseAt (double t) { return dialog->baseCurve (t); }
};
} // namespace

TEST_F (RangeFixture, DraggingTheInnerPointReshapesTheGeneratorsCurveAndApplyKeepsIt)
{
    ASSERT_NE (dialog, nullptr);
    // The inner point sits at beat 1 + 0.5 * 2 = 2 and pitch 60 + 1 = 61. The drag ends off a
    // semitone on purpose: 63.3 is 3.3 above the note and snaps to 3.
    bench.pressOnGrid (2.0, 61.0);
    bench.dragTo (2.5, 63.3);
    bench.release();
    ASSERT_EQ (range().size(), 3u);
    EXPECT_NEAR (range()[1].time, 0.75, 1e-9) << "on the eighth-note grid";
    EXPECT_NEAR (range()[1].pitch, 3.0, 1e-9) << "on a semitone";
    EXPECT_NEAR (baseAt (0.75), 3.0, 1e-9) << "the generator renders on the new curve";
    EXPECT_EQ (sequence.undoDepth(), 0) << "the note is not edited yet";

    dialog->onApply();
    test::runPostedMessages();
    const auto after = *sequence.findNote (id);
    ASSERT_EQ (after.pitchPoints.size(), 3u);
    EXPECT_NEAR (after.pitchPoints[1].time, 0.75, 1e-9);
    EXPECT_NEAR (after.pitchPoints[1].pitch, 3.0, 1e-9);
    ASSERT_EQ (after.pitchLfos.size(), 1u);
    EXPECT_EQ (after.pitchLfos[0].endAnchor, 2);
    EXPECT_EQ (sequence.undoDepth(), 1);
    // One undo has to take back both the moved point and the new LFO, since Apply stores them as a
    // single step.
    sequence.undo();
    EXPECT_TRUE (*sequence.findNote (id) == before);
}

TEST_F (RangeFixture, CancelLeavesTheNoteAsItWasAndEscapePutsARangeDragBack)
{
    ASSERT_NE (dialog, nullptr);
    const auto& link = context.state.curveEdit.lfoRange;
    // The values start at -1 so that the 0 and 1 read below prove that rangeTimes wrote them.
    double start = -1.0, end = -1.0;
    EXPECT_TRUE (link.rangeTimes (id, start, end)) << "the range spans the whole curve";
    EXPECT_EQ (start, 0.0);
    EXPECT_EQ (end, 1.0);
    EXPECT_FALSE (link.rangeTimes (id + 1, start, end)) << "only for the note the generator is open on";
    bench.pressOnGrid (2.0, 61.0);
    bench.dragTo (2.5, 64.0);
    // Escape comes while the button is still down. It must undo only the drag, and the release
    // after it must not commit the abandoned position; the generator stays open, as the next drag
    // needs it.
    bench.typeKey ("Escape");
    bench.release();
    EXPECT_NEAR (range()[1].time, 0.5, 1e-9);
    EXPECT_NEAR (range()[1].pitch, 1.0, 1e-9);

    bench.pressOnGrid (2.0, 61.0);
    bench.dragTo (2.5, 64.0);
    bench.release();
    dialog->onCancel();
    test::runPostedMessages();
    EXPECT_TRUE (*sequence.findNote (id) == before);
    EXPECT_EQ (sequence.undoDepth(), 0);
    EXPECT_FALSE (link.rangeTimes (id, start, end)) << "closed";
}

TEST_F (RangeFixture, AltClicksAddOrSetPointsOfTheRange)
{
    ASSERT_NE (dialog, nullptr);
    struct Case
    {
        const char* what;
        double beat, pitch;
        int count;       ///< range points after the click
        int changed;     ///< the point that holds (time, pitch) after it; -1 none
        double time, value;
    };
    // The cases build on each other. The first press is at time (1.5 - 1) / 2 = 0.25, where the
    // curve is at 0.5; its 0.7 snaps to 1. That new point moves the one at 0.5 from index 1 to
    // index 2, which is where the second case expects its value, -0.4 snapped to 0, with the count
    // still 4.
    const Case cases[] = {
        { "on the curve between the points adds one", 1.5, 60.7, 4, 1, 0.25, 1.0 },
        { "on the note at an inner point's time sets its value", 2.0, 59.6, 4, 2, 0.5, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        bench.pressOnGrid (c.beat, c.pitch, altPress);
        bench.release();
        EXPECT_EQ ((int) range().size(), c.count);
        EXPECT_EQ (last(), c.count - 1);
        if (c.changed >= 0)
        {
            EXPECT_NEAR (range()[(size_t) c.changed].time, c.time, 1e-9);
            EXPECT_NEAR (range()[(size_t) c.changed].pitch, c.value, 1e-9);
            EXPECT_NEAR (baseAt (c.time), c.value, 1e-9);
        }
    }
    dialog->onApply();
    test::runPostedMessages();
    const auto after = *sequence.findNote (id);
    ASSERT_EQ (after.pitchPoints.size(), 4u);
    EXPECT_EQ (after.pitchLfos.at (0).endAnchor, 3) << "the LFO spans the reshaped curve";
}

TEST_F (RangeFixture, ARightPressRemovesAnInnerPointButNeverTheSpansEnds)
{
    ASSERT_NE (dialog, nullptr);
    bench.pressOnGrid (1.0, 60.0, rightPress);
    bench.release();
    EXPECT_EQ (range().size(), 3u) << "the first point stays";
    bench.pressOnGrid (2.0, 61.0, rightPress);
    // Both remaining points have pitch 0, so the base curve at 0.5 falls from 1 to 0, and the
    // range's last index has to drop from 2 to 1 with the removed point.
    bench.release();
    ASSERT_EQ (range().size(), 2u);
    EXPECT_EQ (last(), 1);
    EXPECT_NEAR (baseAt (0.5), 0.0, 1e-9) << "the generator's curve is straight again";
}

TEST_F (RangeFixture, OnlyInnerPointsAreGrabbedTheEarlierOnATieAndNoneWithoutAnInside)
{
    ASSERT_NE (dialog, nullptr);
    // The span's last point stays where it is: the press goes on to the roll's other presses.
    bench.pressOnGrid (3.0, 60.0);
    bench.dragTo (2.5, 63.0);
    bench.release();
    ASSERT_EQ (range().size(), 3u);
    EXPECT_NEAR (range()[2].time, 1.0, 1e-9);
    EXPECT_NEAR (range()[2].pitch, 0.0, 1e-9);

    // Grabbing the inner point makes the note primary and lets go of a segment picked before.
    context.state.selection.primaryId = -1;
    // A stale segment and an empty primary note are set up by hand, so the checks below can only
    // pass if the press itself changes them.
    context.state.selection.activeSegmentNote = id;
    context.state.selection.activeSegmentIndex = 0;
    bench.pressOnGrid (2.0, 61.0);
    EXPECT_EQ (context.state.selection.primaryId, id);
    EXPECT_EQ (context.state.selection.activeSegmentNote, -1);
    EXPECT_EQ (context.state.selection.activeSegmentIndex, -1);
    bench.release();
    ASSERT_EQ (range().size(), 3u);
    EXPECT_NEAR (range()[1].pitch, 1.0, 1e-9) << "a press without a drag leaves the point where it was";

    // Two inner points the same distance from the press: the one with the smaller index.
    pianoroll::lfoRange::setPoint (context, 0.55, 1.0);
    ASSERT_EQ (range().size(), 4u);
    const auto& note = *bench.roll().context().model.notes().findById (id);
    const auto a = pianoroll::lfoRange::pointOnScreen (context, note, range()[1]);
    const auto b = pianoroll::lfoRange::pointOnScreen (context, note, range()[2]);
    // Less than 24 px between the two keeps their midpoint under 12 px from either, so both
    // compete for the press and the result shows how the tie is settled.
    ASSERT_LT (a.getDistanceFrom (b), 24.0f);
    const auto between = (a + b) * 0.5f;
    EXPECT_EQ (pianoroll::lfoRange::pointAt (context, between.x, between.y), 1);

    // With the inner points gone every press passes the span by.
    pianoroll::lfoRange::removePoint (context, 2);
    pianoroll::lfoRange::removePoint (context, 1);
    ASSERT_EQ (range().size(), 2u);
    EXPECT_EQ (pianoroll::lfoRange::pointAt (context, a.x, a.y), -1);
    EXPECT_EQ (pianoroll::lfoRange::pointAt (context, between.x, between.y), -1);
}

TEST_F (RangeFixture, DraggingTheRangeCurveBendsItsSegmentOnceThePointerLeavesThePress)
{
    ASSERT_NE (dialog, nullptr);
    // At beat 1.5 the straight segment from 0 to +1 is half-way up, so pitch 60.5 is on the curve
    // and well away from both of its points: the press takes the segment, not a point.
    const auto onCurve = bench.pointAt (1.5, 60.5);
    bench.pressAt (onCurve);
    bench.dragToPoint (onCurve + juce::Point<int> { 0, -3 });
    EXPECT_EQ (range()[0].handleOutX, 0.0) << "within 4 px the bend waits";
    bench.dragTo (1.5, 62.0);
    bench.release();
    // Handles are offsets from their own point. The out handle of (0, 0) reaches (0.25, 2), and
    // the in handle of (0.5, 1) reaches (0.5 - 0.25, 1 + 1), the same spot: both meet under the
    // pointer at beat 1.5, pitch 62. The tolerances leave room for whole-pixel positions.
    const auto& a = range()[0];
    const auto& b = range()[1];
    EXPECT_TRUE (a.broken);
    EXPECT_TRUE (b.broken);
    EXPECT_NEAR (a.handleOutX, 0.25, 0.01);
    EXPECT_NEAR (a.handleOutY, 2.0, 0.05);
    EXPECT_NEAR (b.handleInX, -0.25, 0.01);
    EXPECT_NEAR (b.handleInY, 1.0, 0.05);
    EXPECT_EQ (range().size(), 3u);
    EXPECT_EQ (sequence.undoDepth(), 0);
}

TEST_F (RangeFixture, DraggingARangePointIntoTheGridsTopEdgeScrollsTheView)
{
    ASSERT_NE (dialog, nullptr);
    const float rowsBefore = bench.geometry().scrollRows();
    const auto grid = bench.geometry().noteGridArea();
    bench.pressOnGrid (2.0, 61.0);
    // The horizontal position stays that of the point, so only the closeness to the top edge can
    // cause the scroll. The scroll value gets smaller as the view moves to higher pitches.
    bench.dragToPoint ({ bench.pointAt (2.0, 61.0).x, (int) grid.getY() + 2 });
    bench.release();
    EXPECT_LT (bench.geometry().scrollRows(), rowsBefore) << "the view follows the point upwards";
}
