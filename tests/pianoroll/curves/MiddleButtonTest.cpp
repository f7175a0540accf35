// The middle button with any tool: on a point of a selected note it pulls handles (a click takes
// them away), on a selected note's segment it bends it and a quick second press straightens it,
// elsewhere it moves the view.
#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
using glimmerkey::model::PitchPoint;

namespace middlebuttontest
{
const juce::ModifierKeys middle = juce::ModifierKeys::middleButtonModifier;
const juce::ModifierKeys shiftMiddle = juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier | juce::ModifierKeys::shiftModifier);

// The out handle comes before the in handle in the arguments, and a handle left out is zero, which
// means the point has none on that side.
PitchPoint point (double time, double pitch, double outX = 0, double outY = 0, double inX = 0, double inY = 0)
{
    PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    p.handleOutX = outX;
    p.handleOutY = outY;
    p.handleInX = inX;
    p.handleInY = inY;
    return p;
}

/** A selected note (60, beats 4..6) whose first segment is bent: points at 0, 0.5 and 1. */
struct BentNote
{
    RollBench bench { { 1000, 600 } };
    int id = -1;

    // With `selected` false the same curve is there but its note is not selected, which is what
    // sends a middle press on it to the view instead.
    explicit BentNote (bool selected = true)
    {
        bench.state().view.zoomX *= 3.0f; // wide beats, so presses 20 px apart still lie on one segment
        bench.showAround (3.5, 60.0);
        id = bench.addNote (60, 4.0, 2.0);
        // Times are fractions of the 2 beats and pitches are offsets from 60, so the middle point
        // is drawn at beat 5, row 62. Its two handles mirror each other and start linked, which
        // lets a test see a bend break them.
        bench.sequence().setPitchPoints (id, { point (0, 0, 0.2, 1.0), point (0.5, 2, 0.2, -1.0, -0.2, 1.0), point (1, 0) });
        if (selected)
        {
            bench.state().selection.notes.insert (id);
            bench.state().selection.primaryId = id;
        }
        // Building the note is dropped from the history, so the undo depths checked later count
        // the presses alone.
        bench.sequence().clearHistory();
        bench.tick();
    }
    glimmerkey::model::NoteData note() { return *bench.note (id); }
    /** On the first segment's curve, `beats` into the note (a quarter of it by default). */
    juce::Point<int> onSegment (double beats = 0.5)
    {
        // Half the beats is the fraction of the note: 0.5 beats in gives 0.25. The curve is
        // evaluated as it stands at the call, so a position taken before an edit may lie off the
        // curve after it.
        return bench.pointAt (4.0 + beats, 60.0 + glimmerkey::model::evaluatePitchCurve (note().pitchPoints, beats / 2.0));
    }
    void click (juce::Point<int> at, juce::ModifierKeys mods = middle)
    {
        bench.pressAt (at, mods);
        bench.release();
    }
};

TEST (MiddleButton, OnAPointItPullsHandlesAndAClickTakesThemAway)
{
    BentNote n;
    const auto last = n.bench.pointAt (6.0, 60.0);
    n.bench.pressAt (last, middle);
    // Left and up on the screen: a negative x offset and, as screen y grows downwards, a positive
    // pitch offset. The last point had no handles, so both values come from this drag.
    n.bench.dragToPoint (last + juce::Point<int> { -30, -20 }, middle);
    n.bench.release();
    auto p = n.note().pitchPoints[2];
    EXPECT_LT (p.handleInX, 0.0) << "dragged left: the in handle";
    EXPECT_GT (p.handleInY, 0.0);
    EXPECT_EQ (n.bench.undoDepth(), 1);

    const auto middlePoint = n.bench.pointAt (5.0, 62.0);
    // The middle point starts with handles on both sides, and one click without a drag must clear
    // the two of them as a step of its own.
    n.click (middlePoint);
    p = n.note().pitchPoints[1];
    EXPECT_EQ (p.handleInX, 0.0);
    EXPECT_EQ (p.handleOutX, 0.0);
    EXPECT_EQ (p.handleOutY, 0.0);
    EXPECT_EQ (n.bench.undoDepth(), 2);
    EXPECT_TRUE (n.bench.state().selection.points.contains (n.id, 1));
}

TEST (MiddleButton, OffTheSelectedCurvesItMovesTheView)
{
    for (const bool onUnselectedPoint : { true, false })
    {
        SCOPED_TRACE (onUnselectedPoint ? "a point of a note that is not selected" : "empty grid");
        BentNote n (false);
        const float before = n.bench.state().view.scrollX;
        // Beat 5, row 62 is exactly the middle point; beat 8 lies past the note's end at beat 6.
        const auto from = onUnselectedPoint ? n.bench.pointAt (5.0, 62.0) : n.bench.pointAt (8.0, 66.0);
        const float ppb = n.bench.geometry().pixelsPerBeat();
        n.bench.pressAt (from, middle);
        n.bench.dragToPoint (from + juce::Point<int> { -(int) std::lround (ppb), 0 }, middle);
        n.bench.release();
        // Scroll is counted in beats, so dragging one beat's width to the left adds 1; the
        // tolerance covers rounding to whole pixels.
        EXPECT_NEAR (n.bench.state().view.scrollX, before + 1.0f, 0.05f);
        EXPECT_NEAR (n.note().pitchPoints[1].pitch, 2.0, 1e-9);
        EXPECT_EQ (n.bench.undoDepth(), 0);
    }
}

TEST (MiddleButton, AQuickSecondPressStraightensTheSegmentAndOtherwiseItBends)
{
    struct Case
    {
        const char* what;
        std::uint32_t apartMs;
        float apartPx; ///< along the segment
        bool straight;
    };
    // Both limits are exclusive, 400 ms and 20 px. The first case is just inside both, and each of
    // the others breaks one while keeping well within the other.
    const Case cases[] = {
        { "399 ms and 19 px apart", 399, 19.0f, true },
        { "400 ms apart", 400, 0.0f, false },
        { "20 px apart", 100, 20.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BentNote n;
        const auto first = n.onSegment (0.3);
        // The second press lies on the curve, the given distance from the first.
        auto second = first;
        // Captures both positions by reference, so the loop below measures the current second
        // position each time round.
        const auto apart = [&] { return second.toFloat().getDistanceFrom (first.toFloat()); };
        // Walks along the curve in tiny steps until the pixel distance is reached, and stops
        // before the segment ends at beat 1. For 0 px it does not run, and both presses share one
        // position.
        for (double beats = 0.3; beats < 0.95 && apart() < c.apartPx; beats += 0.0005)
            second = n.onSegment (beats);
        ASSERT_GE (apart(), c.apartPx);
        // Whole pixels can overshoot the distance asked for; staying under one pixel more keeps
        // the 19 px case below the 20 px limit.
        ASSERT_LT (apart(), c.apartPx + 1.0f);
        n.click (first);
        n.bench.clock().ms += c.apartMs;
        n.click (second);
        const auto points = n.note().pitchPoints;
        // The segment is shaped by the first point's out handle and the second point's in handle,
        // so it is straight when both are gone.
        EXPECT_EQ (points[0].handleOutX == 0.0 && points[1].handleInX == 0.0, c.straight);
        EXPECT_TRUE (n.bench.state().selection.isSegmentSelected (n.id, 0));
        if (c.straight)
            EXPECT_EQ (n.bench.undoDepth(), 2) << "the first press broke the handles, the second straightened them";
        else
            EXPECT_TRUE (points[0].broken && points[1].broken) << "a bend lets each handle move alone";
    }
}

TEST (MiddleButton, AThirdQuickPressBendsAgainAndShiftKeepsTheSelection)
{
    BentNote n;
    const auto at = n.onSegment();
    n.click (at);
    n.click (at);
    ASSERT_EQ (n.note().pitchPoints[0].handleOutX, 0.0);
    // The third press is a first one again: it bends instead of straightening once more.
    n.bench.state().selection.clearPoints();
    // Point 2 is not an end of the first segment, so it can stay selected only because Shift kept
    // it, while points 0 and 1 are added by the press.
    n.bench.state().selection.points.insert (n.id, 2);
    // The segment is now a straight line from 60 at beat 4 to 62 at beat 5, so beat 4.5 lies on it
    // at 61.
    const auto straight = n.bench.pointAt (4.5, 61.0);
    n.bench.pressAt (straight, shiftMiddle);
    n.bench.dragToPoint (straight + juce::Point<int> { 0, -20 }, shiftMiddle);
    n.bench.release();
    // Straightening once more would have left this at zero.
    EXPECT_GT (n.note().pitchPoints[0].handleOutY, 0.0);
    const auto& selection = n.bench.state().selection;
    EXPECT_TRUE (selection.points.contains (n.id, 2)) << "Shift keeps the points selected before";
    EXPECT_TRUE (selection.points.contains (n.id, 0));
    EXPECT_TRUE (selection.points.contains (n.id, 1));
}
} // namespace middlebuttontest
