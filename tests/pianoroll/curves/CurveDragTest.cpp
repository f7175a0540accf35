// Shaping a note's pitch curve with the mouse: a press on a pitch point drags it (past the note's
// edges the note stretches), a handle press drags the handle, Alt on a point pulls new handles,
// Alt on a segment bends it. Each drag is one undo step; Escape puts everything back.
#include "model/CurveEvaluation.h"
#include "engines/FactoryLfoShapes.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"

#include "prefs/ShortcutRegistry.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
using glimmerkey::model::PitchPoint;

namespace curvedrags
{
const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
const juce::ModifierKeys ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

PitchPoint point (double time, double pitch, double inX = 0, double inY = 0, double outX = 0, double outY = 0)
{
    PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    p.handleInX = inX;
    p.handleInY = inY;
    p.handleOutX = outX;
    p.handleOutY = outY;
    return p;
}

/** A roll with one note (60, beats 4..6) whose curve has points at 0, 0.5 and 1. */
struct CurvedNote
{
    RollBench bench { { 1000, 600 } };
    int id = -1;

    explicit CurvedNote (std::vector<PitchPoint> points = { point (0, 0), point (0.5, 0), point (1, 0) })
    {
        bench.showAround (0.0, 60.0); // beat 3 lies 3 beats inside the grid: no drag here reaches an edge
        bench.state().grid.gridSetting = 4; // eighths
        id = bench.addNote (60, 4.0, 2.0);
        bench.sequence().setPitchPoints (id, points);
        bench.tick();
    }
    glimmerkey::model::NoteData note() { return *bench.note (id); }
    const PitchPoint& at (int i) { return current.emplace (note()).pitchPoints.at ((size_t) i); }
    /** Where point i is drawn. */
    juce::Point<int> pointOnScreen (int i)
    {
        const auto n = note();
        const auto& p = n.pitchPoints.at ((size_t) i);
        return bench.pointAt (n.startBeat + p.time * n.lengthBeats, n.noteNumber + p.pitch);
    }
    std::optional<glimmerkey::model::NoteData> current;
};

TEST (CurveDrags, MiddlePointFollowsThePointerOnTheGridInOneUndoStep)
{
    CurvedNote roll;
    roll.bench.pressAt (roll.pointOnScreen (1));
    roll.bench.dragTo (5.5, 63.0);
    roll.bench.release();
    EXPECT_NEAR (roll.at (1).time, 0.75, 1e-9);
    EXPECT_NEAR (roll.at (1).pitch, 3.0, 1e-9);
    EXPECT_EQ (roll.note().lengthBeats, 2.0);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_NEAR (roll.at (1).time, 0.5, 1e-9);
    EXPECT_NEAR (roll.at (1).pitch, 0.0, 1e-9);
}

TEST (CurveDrags, EscapePutsThePointBack)
{
    CurvedNote roll;
    roll.bench.pressAt (roll.pointOnScreen (1));
    roll.bench.dragTo (5.5, 64.0);
    roll.bench.typeKey ("Escape");
    roll.bench.release();
    EXPECT_NEAR (roll.at (1).pitch, 0.0, 1e-9);
    EXPECT_EQ (roll.bench.undoDepth(), 0);
}

TEST (CurveDrags, SnappingTable)
{
    struct Case
    {
        const char* what;
        juce::ModifierKeys mods;
        int edo;
        double toBeat, toPitch;
        double time, pitch;
    };
    const Case cases[] = {
        { "grid: time and pitch snap", left, 12, 5.27, 62.3, 0.625, 2.0 },
        { "Alt frees the time", altLeft, 12, 5.27, 62.0, -1.0, 2.0 },
        { "Ctrl frees the pitch", ctrlLeft, 12, 5.25, 62.5, 0.625, 2.5 },
        { "19-EDO steps", left, 19, 5.25, 62.3, 0.625, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CurvedNote roll;
        roll.bench.state().grid.edo = c.edo;
        roll.bench.state().grid.gridSetting = 4; // eighths
        roll.bench.pressAt (roll.pointOnScreen (1));
        roll.bench.dragTo (c.toBeat, c.toPitch, c.mods);
        roll.bench.release();
        const auto& p = roll.at (1);
        if (c.time >= 0)
            EXPECT_NEAR (p.time, c.time, 1e-9);
        else
            EXPECT_GT (std::abs (p.time - 0.625), 0.001);
        if (c.edo == 12)
            EXPECT_NEAR (p.pitch, c.pitch, 0.06);
        else
        {
            // On the division's grid: an exact number of steps from the note's pitch.
            const double steps = p.pitch / (12.0 / c.edo);
            EXPECT_NEAR (steps, std::round (steps), 1e-6);
            EXPECT_NE (std::round (steps), 0.0);
        }
    }
}

TEST (CurveDrags, LastPointPastTheEndLengthensTheNoteAndKeepsTheOthersOnTheirBeats)
{
    CurvedNote roll;
    roll.bench.pressAt (roll.pointOnScreen (2));
    roll.bench.dragTo (7.0, 60.0);
    roll.bench.dragTo (8.0, 60.0);
    roll.bench.release();
    const auto n = roll.note();
    EXPECT_NEAR (n.lengthBeats, 4.0, 1e-9);
    ASSERT_EQ (n.pitchPoints.size(), 3u);
    EXPECT_NEAR (n.startBeat + n.pitchPoints[1].time * n.lengthBeats, 5.0, 1e-9);
    EXPECT_EQ (n.pitchPoints[2].time, 1.0);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (CurveDrags, LastPointLeftStopsBeforeThePreviousPoint)
{
    CurvedNote roll;
    roll.bench.pressAt (roll.pointOnScreen (2));
    roll.bench.dragTo (4.2, 60.0, altLeft);
    roll.bench.release();
    const auto n = roll.note();
    // The previous point (beat 5) stays 1/128 beat clear of the end.
    EXPECT_NEAR (n.lengthBeats, 1.0 + 1.0 / 128.0, 1e-9);
    EXPECT_EQ (n.pitchPoints.size(), 3u);
}

TEST (CurveDrags, FirstPointLeftMovesTheStartEarlier)
{
    CurvedNote roll;
    roll.bench.pressAt (roll.pointOnScreen (0));
    roll.bench.dragTo (3.0, 60.0);
    roll.bench.release();
    const auto n = roll.note();
    EXPECT_NEAR (n.startBeat, 3.0, 1e-9);
    EXPECT_NEAR (n.lengthBeats, 3.0, 1e-9);
    EXPECT_NEAR (n.startBeat + n.pitchPoints[1].time * n.lengthBeats, 5.0, 1e-9);
}

TEST (CurveDrags, APressOnAPointThatNeverLeavesAClicksSlopChangesNothing)
{
    // A note off the grid: a first or last point placed on the grid at a drag event would move
    // the note's start or end, a middle point would move along its curve.
    struct Case
    {
        const char* name;
        int point;
        std::vector<juce::Point<int>> wobble;
    };
    const Case cases[] = {
        { "first point, no drag event", 0, {} },
        { "first point, drag events of no distance", 0, { { 0, 0 }, { 0, 0 } } },
        { "first point, a wobble of four pixels", 0, { { 2, 0 }, { 4, 0 }, { -3, 1 }, { 0, -4 }, { 0, 0 } } },
        { "middle point, drag events of no distance", 1, { { 0, 0 }, { 1, 1 } } },
        { "last point, a wobble of two pixels", 2, { { 2, 0 }, { -2, 0 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CurvedNote roll;
        roll.bench.sequence().setNoteTiming (roll.id, 4.07, 1.13);
        roll.bench.sequence().clearHistory();
        roll.bench.tick();
        const auto before = roll.note();
        const auto at = roll.pointOnScreen (c.point);
        roll.bench.pressAt (at);
        ASSERT_NE (roll.bench.roll().context().gestures.activeKind(), nullptr);
        EXPECT_STREQ (roll.bench.roll().context().gestures.activeKind()->name, "pitchPointDrag");
        for (const auto offset : c.wobble)
            roll.bench.dragToPoint (at + offset, left, 1);
        roll.bench.release();
        const auto after = roll.note();
        EXPECT_EQ (after.startBeat, before.startBeat);
        EXPECT_EQ (after.lengthBeats, before.lengthBeats);
        EXPECT_TRUE (after.pitchPoints == before.pitchPoints) << "a click moved no point";
        EXPECT_EQ (roll.bench.undoDepth(), 0);
    }
}

TEST (CurveDrags, TheBendRangeAndTheMidiRangeHoldThePointAndTheHintSaysWhy)
{
    {
        CurvedNote roll;
        const auto p = roll.pointOnScreen (1);
        roll.bench.pressAt (p);
        roll.bench.dragToPoint ({ p.x, -4000 });
        EXPECT_TRUE (roll.bench.state().hover.gestureHint.startsWith ("Max bend reached: +/-48 st from C5")) << roll.bench.state().hover.gestureHint;
        roll.bench.release();
        EXPECT_NEAR (roll.at (1).pitch, 48.0, 1e-9);
        EXPECT_TRUE (roll.bench.state().hover.gestureHint.isEmpty());
    }
    {
        RollBench bench { { 1000, 600 } };
        bench.showAround (3.0, 120.0);
        const int id = bench.addNote (120, 4.0, 2.0);
        bench.sequence().setPitchPoints (id, { point (0, 0), point (0.5, 0), point (1, 0) });
        bench.tick();
        const auto p = bench.pointAt (5.0, 120.0);
        bench.pressAt (p);
        bench.dragToPoint ({ p.x, -4000 });
        bench.release();
        EXPECT_NEAR (bench.note (id)->pitchPoints[1].pitch, 7.0, 1e-9);
    }
}

TEST (CurveDrags, AHandleDragOfLinkedHandlesMirrorsTheOtherAndAltOrTheAddPointsModifierBreaksThePair)
{
    // The Add Pitch Points gesture's modifier breaks the pair too, whichever key it is bound to and
    // with either tool. A plain drag keeps it with either tool.
    auto& registry = glimmerkey::prefs::ShortcutRegistry::instance();
    const auto bound = registry.modifierFor (glimmerkey::prefs::ShortcutRegistry::addPitchPoints);
    registry.setModifier (glimmerkey::prefs::ShortcutRegistry::addPitchPoints, glimmerkey::prefs::ModifierKind::shift);
    struct Case
    {
        const char* name;
        juce::ModifierKeys mods;
        bool breaks;
    };
    const Case cases[] = {
        { "plain", left, false },
        { "Alt", altLeft, true },
        { "Shift, the Add Pitch Points modifier", left.withFlags (juce::ModifierKeys::shiftModifier), true },
    };
    for (const int tool : { glimmerkey::pianoroll::toolPencil, glimmerkey::pianoroll::toolPoint })
    for (const auto& k : cases)
    {
        const bool pointTool = tool == glimmerkey::pianoroll::toolPoint;
        SCOPED_TRACE (juce::String (pointTool ? "Point tool, " : "Pencil, ") + k.name);
        const bool breaks = k.breaks;
        CurvedNote roll ({ point (0, 0), point (0.5, 0, -0.1, -1.0, 0.1, 1.0), point (1, 0) });
        roll.bench.state().tool.tool = tool;
        roll.bench.state().selection.points.insert (roll.id, 1);
        roll.bench.tick();
        const auto g = roll.bench.geometry();
        const auto p = roll.pointOnScreen (1);
        const juce::Point<int> handle { p.x + (int) std::lround (g.pixelsPerBeat() * 2.0 * 0.1), p.y - (int) std::lround (g.rowHeight()) };
        roll.bench.pressAt (handle, k.mods);
        roll.bench.dragToPoint (handle + juce::Point<int> { 0, -(int) std::lround (g.rowHeight()) }, k.mods);
        roll.bench.release();
        const auto& q = roll.at (1);
        EXPECT_NEAR (q.handleOutY, 2.0, 0.05);
        EXPECT_EQ (q.broken, breaks);
        EXPECT_NEAR (q.handleInY, breaks ? -1.0 : -2.0, 0.05);
        EXPECT_EQ (roll.bench.undoDepth(), 1);
    }
    registry.setModifier (glimmerkey::prefs::ShortcutRegistry::addPitchPoints, bound);
}

TEST (CurveDrags, AltOnAPointSelectsItAloneAndPullsHandlesTheWayTheDragGoes)
{
    CurvedNote roll;
    roll.bench.state().selection.points.insert (roll.id, 0);
    const auto g = roll.bench.geometry();
    const auto p = roll.pointOnScreen (1);
    roll.bench.pressAt (p, altLeft);
    roll.bench.dragToPoint (p + juce::Point<int> { -30, -20 }, altLeft);
    roll.bench.release();
    const auto& q = roll.at (1);
    EXPECT_NEAR (q.handleInX, -30.0 / (g.pixelsPerBeat() * 2.0), 1.0 / (g.pixelsPerBeat() * 2.0));
    EXPECT_NEAR (q.handleOutX, -q.handleInX, 1e-9);
    EXPECT_NEAR (q.handleOutY, -q.handleInY, 1e-9);
    EXPECT_EQ (roll.bench.state().selection.points.size(), 1u);
    EXPECT_TRUE (roll.bench.state().selection.points.contains (roll.id, 1));
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (CurveDrags, AltOnASegmentBendsItTowardThePointerAndBreaksBothEnds)
{
    for (const bool shift : { false, true })
    {
        CurvedNote roll;
        roll.bench.state().selection.points.insert (roll.id, 2);
        const auto mods = shift ? juce::ModifierKeys (altLeft.getRawFlags() | juce::ModifierKeys::shiftModifier) : altLeft;
        roll.bench.pressAt (roll.bench.pointAt (4.5, 60.0), mods);
        roll.bench.dragTo (4.5, 62.0, mods);
        roll.bench.release();
        const auto n = roll.note();
        EXPECT_TRUE (n.pitchPoints[0].broken);
        EXPECT_TRUE (n.pitchPoints[1].broken);
        const double onePixel = 1.0 / (roll.bench.geometry().pixelsPerBeat() * 2.0);
        EXPECT_NEAR (n.pitchPoints[0].handleOutX, 0.25, onePixel);
        EXPECT_NEAR (n.pitchPoints[0].handleOutY, 2.0, 0.05);
        EXPECT_NEAR (n.pitchPoints[1].handleInX, -0.25, onePixel);
        EXPECT_EQ (n.pitchPoints[1].handleOutX, 0.0);
        const auto& sel = roll.bench.state().selection;
        EXPECT_TRUE (sel.isSegmentSelected (roll.id, 0));
        EXPECT_EQ (sel.points.contains (roll.id, 2), shift);
        EXPECT_EQ (roll.bench.undoDepth(), 1);
    }
}

TEST (CurveDrags, WithTwoOtherNotesSelectedAPointPressDoesNotDragThePoint)
{
    // (A press on a point of one of the selected notes grabs that point of all of them: the
    // point-end drags' tests.)
    CurvedNote roll;
    const int other = roll.bench.addNote (64, 8.0, 1.0);
    const int third = roll.bench.addNote (67, 8.0, 1.0);
    roll.bench.state().selection.notes.insert (third);
    roll.bench.state().selection.notes.insert (other);
    roll.bench.pressAt (roll.pointOnScreen (1));
    roll.bench.dragTo (5.0, 62.0);
    roll.bench.release();
    // The press is the note's: it moves the segment under it (the point with one neighbour),
    // never the pressed point alone.
    EXPECT_NEAR (roll.at (1).pitch, 2.0, 1e-9);
    EXPECT_NEAR (roll.at (0).pitch + roll.at (2).pitch, 2.0, 1e-9);
}

TEST (CurveDrags, PointToolDoubleClickOnASegmentFlattensIt)
{
    // The first click selects the segment; its points and their handles, now shown, lie away
    // from the second press (a press on one of them would grab it).
    CurvedNote roll ({ point (0, 0, 0, 0, 0.05, 1.0), point (0.5, 2, -0.05, 1.0, 0.2, -1.0), point (1, 0) });
    const auto& view = roll.bench.state().view;
    roll.bench.roll().restoreView (3.5f, (float) (127.0 - 61.0 - roll.bench.geometry().visibleRowCount() * 0.25),
                                   view.zoomX * 4.0f, view.zoomY * 2.0f);
    roll.bench.tick();
    roll.bench.state().tool.tool = glimmerkey::pianoroll::toolPoint;
    const auto on = roll.bench.pointAt (4.5, 60.0 + glimmerkey::model::evaluatePitchCurve (roll.note().pitchPoints, 0.25));
    roll.bench.pressAt (on);
    roll.bench.release();
    roll.bench.clock().ms += 300;
    roll.bench.pressAt (on + juce::Point<int> { 5, 0 });
    roll.bench.release();
    const auto n = roll.note();
    EXPECT_EQ (n.pitchPoints[0].handleOutX, 0.0);
    EXPECT_EQ (n.pitchPoints[0].handleOutY, 0.0);
    EXPECT_EQ (n.pitchPoints[1].handleInX, 0.0);
    EXPECT_NEAR (n.pitchPoints[1].handleOutX, 0.2, 1e-9);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (CurveDrags, PointToolClickSelectsASegmentAndADragBendsIt)
{
    using glimmerkey::pianoroll::toolPoint;
    {
        SCOPED_TRACE ("a click selects the segment and its two points");
        CurvedNote roll;
        roll.bench.state().tool.tool = toolPoint;
        roll.bench.pressOnGrid (4.5, 60.0);
        roll.bench.release();
        const auto& selection = roll.bench.state().selection;
        EXPECT_TRUE (selection.segments.contains (roll.id, 0));
        EXPECT_TRUE (selection.points.contains (roll.id, 0));
        EXPECT_TRUE (selection.points.contains (roll.id, 1));
        EXPECT_EQ (selection.points.size(), 2u);
        EXPECT_EQ (roll.bench.undoDepth(), 0) << "a selection only";
    }
    {
        SCOPED_TRACE ("a drag past 4 px bends the segment: one undo step, Escape puts it back");
        CurvedNote roll;
        roll.bench.state().tool.tool = toolPoint;
        const auto from = roll.bench.pointAt (4.5, 60.0);
        roll.bench.pressAt (from);
        roll.bench.dragToPoint (from + juce::Point<int> (0, -3), left, 1);
        EXPECT_EQ (roll.at (0).handleOutY, 0.0) << "not within 4 px";
        roll.bench.dragTo (4.5, 62.0, left, 4);
        roll.bench.release();
        EXPECT_GT (roll.at (0).handleOutY, 0.0) << "the segment bends toward the pointer";
        EXPECT_GT (roll.at (1).handleInY, 0.0);
        EXPECT_EQ (roll.bench.undoDepth(), 1);
        roll.bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (roll.at (0).handleOutY, 0.0);

        roll.bench.pressAt (from);
        roll.bench.dragTo (4.5, 62.0, left, 4);
        roll.bench.typeKey ("Escape");
        roll.bench.release();
        EXPECT_EQ (roll.at (0).handleOutY, 0.0);
    }
}

TEST (CurveDrags, ANoteWithTwoThousandPointsDragsAndUndoes)
{
    std::vector<PitchPoint> points;
    for (int i = 0; i < 2000; ++i)
        points.push_back (point (i / 1999.0, (i % 7) * 0.1));
    CurvedNote roll (points);
    roll.bench.pressAt (roll.pointOnScreen (1000));
    roll.bench.dragTo (5.0, 61.0, altLeft);
    roll.bench.release();
    EXPECT_EQ (roll.note().pitchPoints.size(), 2000u);
    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_NEAR (roll.at (1000).pitch, (1000 % 7) * 0.1, 1e-9);
}

TEST (CurveDrags, APitchLfoFollowsItsAnchorPointWhenItIsDragged)
{
    CurvedNote roll ({ point (0, 0), point (0.25, 0), point (0.75, 0), point (1, 0) });
    glimmerkey::model::PitchLfo lfo;
    lfo.startTime = 0.25;
    lfo.endTime = 0.75;
    lfo.startAnchor = 1;
    lfo.endAnchor = 2;
    lfo.cycles = 2;
    lfo.depth = 1;
    lfo.shapePoints = glimmerkey::engines::lfoShapeSine();
    roll.bench.sequence().addPitchLfo (roll.id, lfo);
    roll.bench.tick();
    roll.bench.pressAt (roll.pointOnScreen (2));
    roll.bench.dragTo (5.75, 62.0);
    roll.bench.release();
    const auto n = roll.note();
    ASSERT_EQ (n.pitchLfos.size(), 1u);
    EXPECT_NEAR (n.pitchLfos[0].endTime, 0.875, 1e-9);
    EXPECT_NEAR (n.pitchLfos[0].endPitch, 2.0, 1e-9);
    ASSERT_FALSE (n.pitchLfos[0].generatedPoints.empty());
    EXPECT_NEAR (n.pitchLfos[0].generatedPoints.back().time, 0.875, 1e-6);
}
} // namespace curvedrags

namespace curvedrags
{
TEST (CurveDrags, HoldingAHandleStillTogglesItsPairAndAMoveDoesNot)
{
    CurvedNote roll ({ point (0, 0), point (0.5, 0, -0.1, -1.0, 0.1, 1.0), point (1, 0) });
    roll.bench.state().selection.points.insert (roll.id, 1);
    roll.bench.tick();
    const auto g = roll.bench.geometry();
    const auto p = roll.pointOnScreen (1);
    const juce::Point<int> handle { p.x + (int) std::lround (g.pixelsPerBeat() * 2.0 * 0.1), p.y - (int) std::lround (g.rowHeight()) };
    // A plain press breaks nothing by itself; held still for 400 ms, the linked pair lets go.
    roll.bench.pressAt (handle);
    roll.bench.tick (14);
    EXPECT_EQ (roll.bench.toast(), "Handles independent");
    EXPECT_TRUE (roll.at (1).broken);
    roll.bench.release();
    // Held again, it links the pair back, the other handle mirroring the pressed one.
    roll.bench.pressAt (handle);
    roll.bench.tick (14);
    roll.bench.release();
    EXPECT_EQ (roll.bench.toast(), "Handles linked");
    EXPECT_FALSE (roll.at (1).broken);
    EXPECT_NEAR (roll.at (1).handleInY, -roll.at (1).handleOutY, 1e-9);
}
} // namespace curvedrags

namespace curvedrags
{
TEST (CurveDrags, TheCurveDrawnAfterADragPassesWhereTheModelSaysTheCurveIs)
{
    CurvedNote roll;
    const auto was = roll.pointOnScreen (1);
    const auto before = roll.bench.render();
    roll.bench.pressAt (was);
    roll.bench.dragTo (5.0, 64.0);
    roll.bench.release();
    roll.bench.tick();
    const auto after = roll.bench.render();
    ASSERT_NEAR (roll.at (1).pitch, 4.0, 1e-9);
    const auto now = roll.pointOnScreen (1);
    // Pixels that changed in a small box: the point and its curve left their old place and are
    // drawn where the model now puts them; the empty grid two beats earlier did not change.
    const auto changedAround = [&before, &after] (juce::Point<int> at) {
        int count = 0;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -3; dy <= 3; ++dy)
                count += before.getPixelAt (at.x + dx, at.y + dy) != after.getPixelAt (at.x + dx, at.y + dy) ? 1 : 0;
        return count;
    };
    EXPECT_GT (changedAround (now), 20);
    EXPECT_GT (changedAround (was), 20);
    EXPECT_EQ (changedAround (roll.bench.pointAt (3.0, 62.0)), 0);
    // And what is drawn at the new place is the point's own colour.
    const auto marker = after.getPixelAt (now.x, now.y);
    EXPECT_GT (marker.getRed(), marker.getBlue() + 100);
}
} // namespace curvedrags

namespace curvedrags
{
TEST (CurveDrags, AtTheGridsEdgeTheViewScrollsAndThePointStaysUnderThePointer)
{
    // Each event scrolls the view by up to 0.35 beat or 0.3 row after placing the point, so the
    // point trails the pointer by at most that; a drag that did not follow the scroll would trail
    // by the whole scroll.
    {
        SCOPED_TRACE ("a point held at the top edge");
        CurvedNote roll;
        const auto before = roll.bench.state().view.scrollY;
        const auto grid = roll.bench.geometry().noteGridArea();
        const auto p = roll.pointOnScreen (1);
        const juce::Point<int> edge { p.x, (int) grid.getY() + 4 };
        roll.bench.pressAt (p);
        for (int i = 0; i < 6; ++i)
            roll.bench.dragToPoint (edge, ctrlLeft, 2); // Ctrl: the pitch follows freely
        EXPECT_LT (roll.bench.state().view.scrollY, before) << "the view scrolled up";
        roll.bench.tick();
        EXPECT_NEAR (roll.pointOnScreen (1).y, edge.y, 0.35 * roll.bench.geometry().rowHeight() + 2);
        roll.bench.release();
        EXPECT_EQ (roll.bench.undoDepth(), 1);
    }
    {
        SCOPED_TRACE ("the grabbed ends of two notes held at the right edge");
        RollBench bench { { 1000, 600 } };
        bench.showAround (0.0, 62.0);
        bench.state().grid.gridSetting = 4; // eighths
        const int low = bench.addNote (60, 4.0, 2.0), high = bench.addNote (64, 4.0, 2.0);
        for (const int id : { low, high })
        {
            bench.sequence().setPitchPoints (id, { point (0, 0), point (0.5, 0), point (1, 0) });
            bench.state().selection.notes.insert (id);
        }
        bench.state().selection.primaryId = low;
        bench.tick();
        const auto before = bench.state().view.scrollX;
        const auto grid = bench.geometry().noteGridArea();
        const auto end = bench.pointAt (6.0, 60.0);
        const juce::Point<int> edge { (int) grid.getRight() - 4, end.y };
        bench.pressAt (end);
        for (int i = 0; i < 6; ++i)
            bench.dragToPoint (edge, left, 2);
        EXPECT_GT (bench.state().view.scrollX, before) << "the view scrolled right";
        bench.tick();
        const auto n = *bench.note (low);
        const auto g = bench.geometry();
        EXPECT_NEAR (g.beatToX (n.startBeat + n.lengthBeats), edge.x, g.pixelsPerBeat() * (0.35 + 0.25) + 1);
        EXPECT_NEAR (bench.note (high)->lengthBeats, n.lengthBeats, 1e-9) << "both ends moved";
        bench.release();
        EXPECT_EQ (bench.undoDepth(), 1);
    }
}
} // namespace curvedrags

namespace curvedrags
{
// A handle drag: Shift keeps it on its longer axis; a broken pair moves alone, or with Ctrl the
// other handle moves the opposite way; the other selected points take the same shape, except the
// dragged point's neighbours.
TEST (CurveDrags, HandleDragTable)
{
    const double w = 0.1; // the out handle's width at the press (fractions of the note), one semitone up
    struct Case
    {
        const char* what;
        bool broken;
        juce::ModifierKeys mods;
        int right;     ///< the pointer's travel from the handle, px
        double rowsUp; ///< and in rows
        double outX, outY, inX, inY;
        bool othersSelected;
    };
    const Case cases[] = {
        { "joined: the other mirrors", false, left, 0, 1.0, w, 2.0, -w, -2.0, false },
        { "Shift keeps the longer axis", false, shiftLeft, -4, 2.0, 0.0, 3.0, 0.0, -3.0, false },
        { "broken: only the dragged handle", true, left, 0, 1.0, w, 2.0, -w, -1.0, false },
        { "broken with Ctrl: the other moves the opposite way", true, ctrlLeft, 0, 1.0, w, 2.0, -w, -2.0, false },
        { "three selected: shaped alike", false, left, 0, 1.0, w, 2.0, -w, -2.0, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto shaped = point (0.5, 0, -w, -1.0, w, 1.0);
        shaped.broken = c.broken;
        CurvedNote roll ({ point (0, 0), point (0.25, 0), shaped, point (0.75, 0), point (1, 0) });
        auto& selection = roll.bench.state().selection;
        selection.points.insert (roll.id, 2);
        if (c.othersSelected)
            for (const int i : { 0, 3, 4 })
                selection.points.insert (roll.id, i);
        roll.bench.tick();
        const auto g = roll.bench.geometry();
        const double width = g.pixelsPerBeat() * 2.0; // the note's width
        const auto p = roll.pointOnScreen (2);
        const juce::Point<int> handle { p.x + (int) std::lround (width * w), p.y - (int) std::lround (g.rowHeight()) };
        const juce::Point<int> to = handle + juce::Point<int> { c.right, -(int) std::lround (c.rowsUp * g.rowHeight()) };
        roll.bench.pressAt (handle);
        roll.bench.dragToPoint (to, c.mods);
        roll.bench.release();
        const auto q = roll.at (2); // a copy: at() reads the note afresh
        EXPECT_NEAR (q.handleOutX, c.outX, 1.5 / width);
        EXPECT_NEAR (q.handleOutY, c.outY, 0.1);
        EXPECT_NEAR (q.handleInX, c.inX, 1.5 / width);
        EXPECT_NEAR (q.handleInY, c.inY, 0.1);
        EXPECT_EQ (q.broken, c.broken);
        if (c.othersSelected)
        {
            for (const int i : { 0, 4 })
            {
                SCOPED_TRACE (i);
                EXPECT_NEAR (roll.at (i).handleOutY, q.handleOutY, 1e-9);
                EXPECT_NEAR (roll.at (i).handleInY, q.handleInY, 1e-9);
            }
            EXPECT_EQ (roll.at (3).handleOutY, 0.0) << "the neighbour is left alone";
        }
        EXPECT_EQ (roll.bench.undoDepth(), 1);
    }
}
} // namespace curvedrags

namespace curvedrags
{
// A middle point stops just short of its neighbour; with Alt it passes, the drag goes on with the
// point at its new place in the curve, and the selection follows it.
TEST (CurveDrags, AMiddlePointPassesItsNeighbourOnlyWithAlt)
{
    for (const bool alt : { false, true })
    {
        SCOPED_TRACE (alt ? "Alt" : "plain");
        CurvedNote roll ({ point (0, 0), point (0.25, 1), point (0.5, 0), point (1, 0) });
        roll.bench.state().selection.points.insert (roll.id, 1);
        roll.bench.tick();
        const auto mods = alt ? altLeft : left;
        roll.bench.pressAt (roll.pointOnScreen (1));
        roll.bench.dragTo (5.5, 61.0, mods); // time 0.75, past the point at 0.5
        const auto n = roll.note();
        ASSERT_EQ (n.pitchPoints.size(), 4u);
        const int moved = alt ? 2 : 1;
        EXPECT_NEAR (n.pitchPoints[(size_t) moved].pitch, 1.0, 1e-9);
        if (alt)
        {
            EXPECT_NEAR (n.pitchPoints[2].time, 0.75, 0.01);
            EXPECT_NEAR (n.pitchPoints[1].time, 0.5, 1e-12) << "the neighbour now comes first";
        }
        else
        {
            EXPECT_NEAR (n.pitchPoints[1].time, 0.5 - 1e-4, 1e-9);
        }
        EXPECT_TRUE (roll.bench.state().selection.points.contains (roll.id, moved));
        // The drag goes on with the same point.
        roll.bench.dragTo (5.75, 62.0, mods);
        roll.bench.release();
        EXPECT_NEAR (roll.at (moved).pitch, 2.0, 1e-9);
        EXPECT_EQ (roll.bench.undoDepth(), 1);
    }
}
} // namespace curvedrags
