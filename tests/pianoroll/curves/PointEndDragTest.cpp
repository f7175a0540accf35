// The ends of a chord bent together: with several notes selected, the Pencil's press on the first or
// last pitch point of one grabs that end of every selected note; Shift stretches the notes. Also the
// group move of selected points whose note has only one end selected.
#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <algorithm>

using glimmerkey::test::RollBench;
using glimmerkey::model::PitchPoint;

namespace pointenddrags
{
// Plays whole mouse gestures on a three-note chord and compares the resulting beats and point
// values with worked-out numbers. The tests press on a point at its beat and pitch, drag with or
// without modifiers, release, and then read the notes back from the sequence. Point times are
// fractions of the note's length, so moving a note's edge changes the stored times even of points
// that stay at their beat; the checks therefore mostly compare beats. Undo depth shows whether a
// gesture ended as one step or left nothing behind.
const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);

// Spreads the points evenly from 0 to 1 and leaves their pitch at its default: a count of 3 gives
// 0, 0.5 and 1, a count of 4 gives 0, 1/3, 2/3 and 1. A single point is put at 0, which avoids
// dividing zero by zero.
std::vector<PitchPoint> flatCurve (int count)
{
    std::vector<PitchPoint> points;
    for (int i = 0; i < count; ++i)
    {
        PitchPoint p;
        p.time = count > 1 ? i / (double) (count - 1) : 0.0;
        points.push_back (p);
    }
    return points;
}

/** Three selected notes over beats `start`..`start + 2`: two bent ones (60 and 64, points at 0,
    0.5 and 1) and a plain one (67) without a curve. */
struct Chord
{
    RollBench bench { { 1000, 600 } };
    int low = -1, high = -1, plain = -1;

    explicit Chord (double start = 4.0)
    {
        bench.showAround (std::max (0.0, start - 4.0), 64.0); // drags to beat start - 1 stay clear of the grid's edge
        bench.state().grid.gridSetting = 4; // eighths
        low = bench.addNote (60, start, 2.0);
        high = bench.addNote (64, start, 2.0);
        plain = bench.addNote (67, start, 2.0);
        bench.sequence().setPitchPoints (low, flatCurve (3));
        bench.sequence().setPitchPoints (high, flatCurve (3));
        // All three notes are selected, the plain one included, because grabbing an end acts on
        // the selected notes and has to move the edge of a note without a curve too.
        auto& selection = bench.state().selection;
        for (int id : { low, high, plain })
            selection.notes.insert (id);
        selection.primaryId = low;
        bench.tick();
    }
    // Returns a copy read from the sequence at the time of the call, so call it again after a
    // gesture to see the new state. The id must belong to an existing note, since the result of
    // the lookup is dereferenced.
    glimmerkey::model::NoteData note (int id) { return *bench.note (id); }
    double endOf (int id) { return note (id).startBeat + note (id).lengthBeats; }
    // Turns a point's fraction into a beat: start 4, length 2 and time 0.5 give beat 5. If the end
    // then moves to 6.5 and the point stays at beat 5, its time becomes 1 / 2.5 = 0.4. An index
    // outside the curve throws.
    double beatOfPoint (int id, int index)
    {
        const auto n = note (id);
        return n.startBeat + n.pitchPoints.at ((size_t) index).time * n.lengthBeats;
    }
};

TEST (PointEndDrags, GrabbingAnEndMovesThatEndOfEveryNoteInOneUndoStep)
{
    struct Case
    {
        const char* what;
        double pressBeat;       ///< on the low note's first (4) or last (6) point
        juce::ModifierKeys mods; ///< during the drag
        double toBeat, toPitch;
        double start, end;        ///< of every note after the drag
        double lowMiddleBeat;     ///< where the low note's middle point lands
        double endValue;          ///< the grabbed point's value on both bent notes
        const char* toast;
    };
    // Values are the drag's pitch travel from 60, so 62 gives 2, while 118 would give 58 and is
    // held at 48. Without Shift the middle point keeps beat 5. With Shift it keeps its fraction:
    // an end at 7 makes the length 3 and puts the middle at 4 + 1.5 = 5.5, and a start at 3 puts
    // it at 4.5.
    const Case cases[] = {
        { "last points, the ends follow", 6.0, left, 6.5, 62.0, 4.0, 6.5, 5.0, 2.0,
          "Moving the last point of every selected note  -  Shift: stretch the notes" },
        { "last points with Shift stretch the notes", 6.0, shiftLeft, 7.0, 63.0, 4.0, 7.0, 5.5, 3.0,
          "Moving the last point of every selected note  -  Shift: stretch the notes" },
        { "first points, the starts follow and the ends stay", 4.0, left, 3.0, 61.0, 3.0, 6.0, 5.0, 1.0,
          "Moving the first point of every selected note  -  Shift: stretch the notes" },
        { "first points with Shift stretch from the end", 4.0, shiftLeft, 3.0, 60.0, 3.0, 6.0, 4.5, 0.0,
          "Moving the first point of every selected note  -  Shift: stretch the notes" },
        { "Shift stretch holds the value to the bend range", 6.0, shiftLeft, 7.0, 118.0, 4.0, 7.0, 5.5, 48.0,
          "Moving the last point of every selected note  -  Shift: stretch the notes" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Chord chord;
        // Pressed without modifiers even in the Shift cases, because Shift held at the press does
        // not grab the ends of the other notes. It joins in during the drag.
        chord.bench.pressOnGrid (c.pressBeat, 60.0);
        EXPECT_EQ (chord.bench.toast(), juce::String (c.toast));
        chord.bench.dragTo (c.toBeat, c.toPitch, c.mods);
        chord.bench.release();
        for (int id : { chord.low, chord.high, chord.plain })
        {
            EXPECT_NEAR (chord.note (id).startBeat, c.start, 1e-9);
            EXPECT_NEAR (chord.endOf (id), c.end, 1e-9);
        }
        EXPECT_NEAR (chord.beatOfPoint (chord.low, 1), c.lowMiddleBeat, 1e-9);
        // The press is at beat 4 or 6, so comparing with the middle of the note tells the first
        // point (0) from the last (2).
        const int grabbed = c.pressBeat < 5.0 ? 0 : 2;
        for (int id : { chord.low, chord.high })
        {
            const auto n = chord.note (id);
            ASSERT_EQ (n.pitchPoints.size(), 3u);
            EXPECT_NEAR (n.pitchPoints[(size_t) grabbed].pitch, c.endValue, 1e-9);
            // What sounds at the grabbed end is the dragged pitch.
            EXPECT_NEAR (glimmerkey::model::evaluatePitchCurve (n.pitchPoints, grabbed == 0 ? 0.0 : 1.0), c.endValue, 1e-9);
            EXPECT_NEAR (n.pitchPoints[1].pitch, 0.0, 1e-9);
        }
        // The plain note's edge has moved with the others, but the drag must not give it a curve.
        EXPECT_TRUE (chord.note (chord.plain).pitchPoints.empty());
        EXPECT_EQ (chord.bench.undoDepth(), 1);

        // A single undo has to bring back all three notes, both their edges and the value of the
        // grabbed point.
        chord.bench.typeKey ("Ctrl+Z");
        for (int id : { chord.low, chord.high, chord.plain })
        {
            EXPECT_NEAR (chord.note (id).startBeat, 4.0, 1e-9);
            EXPECT_NEAR (chord.note (id).lengthBeats, 2.0, 1e-9);
        }
        EXPECT_NEAR (chord.note (chord.high).pitchPoints[(size_t) grabbed].pitch, 0.0, 1e-9);
    }
}

// A drag has to be worked out from the notes as they were at the press, not from the previous
// mouse position. Whatever lies between, ending at 6.5 and 61 means half a beat and one semitone
// of travel from the press at 6 and 60.
TEST (PointEndDrags, TheGrabbedEndsAreSelectedAndTheResultDependsOnlyOnTheTravel)
{
    Chord chord;
    chord.bench.pressOnGrid (6.0, 60.0);
    // A reference to the live selection. The press alone selects the grabbed point on both bent
    // notes, before there is a drag; the plain note has no point to add.
    const auto& points = chord.bench.state().selection.points;
    EXPECT_EQ (points.size(), 2u);
    EXPECT_TRUE (points.contains (chord.low, 2));
    EXPECT_TRUE (points.contains (chord.high, 2));
    // Out, back and out again: the same place gives the same notes.
    chord.bench.dragTo (8.0, 66.0);
    chord.bench.dragTo (5.5, 58.0);
    chord.bench.dragTo (6.5, 61.0);
    chord.bench.release();
    EXPECT_NEAR (chord.endOf (chord.high), 6.5, 1e-9);
    EXPECT_NEAR (chord.note (chord.high).pitchPoints[2].pitch, 1.0, 1e-9);
    EXPECT_NEAR (chord.beatOfPoint (chord.high, 1), 5.0, 1e-9);
    EXPECT_EQ (chord.bench.undoDepth(), 1);
}

TEST (PointEndDrags, TheEndsStopAtBeatZeroAndBeforeThePointsThatStay)
{
    {
        SCOPED_TRACE ("first points dragged left past beat 0");
        Chord chord (1.0);
        chord.bench.pressOnGrid (1.0, 60.0);
        // The travel is -3 beats from a start at 1, which would put the start at -2. It stops at
        // exactly 0 while the end stays at beat 3, so the notes become 3 beats long.
        chord.bench.dragTo (-2.0, 60.0);
        chord.bench.release();
        for (int id : { chord.low, chord.high, chord.plain })
        {
            EXPECT_EQ (chord.note (id).startBeat, 0.0);
            EXPECT_NEAR (chord.endOf (id), 3.0, 1e-9);
        }
    }
    {
        SCOPED_TRACE ("last points dragged far left");
        Chord chord;
        chord.bench.pressOnGrid (6.0, 60.0);
        // The target, beat 3, lies before the notes' own start at 4, so the ends have to stop at a
        // limit. The limit is found per note: the bent notes and the plain one finish at different
        // lengths from the same travel.
        chord.bench.dragTo (3.0, 60.0, altLeft);
        chord.bench.release();
        // The bent notes keep their middle point (beat 5) clear of the end; the plain one goes
        // down to the shortest note.
        for (int id : { chord.low, chord.high })
        {
            // The two bounds together say that the end comes right up to the middle point without
            // reaching it, so the points keep their order.
            EXPECT_GT (chord.endOf (id), 5.0);
            EXPECT_LT (chord.endOf (id), 5.02);
            EXPECT_NEAR (chord.beatOfPoint (id, 1), 5.0, 1e-9);
        }
        EXPECT_NEAR (chord.note (chord.plain).lengthBeats, 1.0 / 64.0, 1e-9);
    }
}

// Away from the ends, notes are matched by their number of points: index 1 of three is grabbed on
// both bent notes, while the four-point curve and the plain note are left out. No toast appears,
// and the note edges stay put.
TEST (PointEndDrags, AMiddlePointGrabsThatPointOfEveryNoteWithAsManyPoints)
{
    Chord chord;
    auto& seq = chord.bench.sequence();
    const int four = chord.bench.addNote (55, 4.0, 2.0);
    seq.setPitchPoints (four, flatCurve (4));
    chord.bench.state().selection.notes.insert (four);
    chord.bench.tick();

    chord.bench.pressOnGrid (5.0, 60.0);
    EXPECT_TRUE (chord.bench.toast().isEmpty());
    const auto& points = chord.bench.state().selection.points;
    EXPECT_EQ (points.size(), 2u);
    EXPECT_TRUE (points.contains (chord.low, 1));
    EXPECT_TRUE (points.contains (chord.high, 1));
    chord.bench.dragTo (5.0, 62.0);
    chord.bench.release();
    EXPECT_NEAR (chord.note (chord.low).pitchPoints[1].pitch, 2.0, 1e-9);
    EXPECT_NEAR (chord.note (chord.high).pitchPoints[1].pitch, 2.0, 1e-9);
    for (const auto& p : chord.note (four).pitchPoints)
        EXPECT_EQ (p.pitch, 0.0);
    EXPECT_NEAR (chord.endOf (chord.plain), 6.0, 1e-9);
}

TEST (PointEndDrags, EscapePutsEveryNoteBack)
{
    Chord chord;
    chord.bench.pressOnGrid (4.0, 60.0);
    chord.bench.dragTo (2.5, 63.0, shiftLeft);
    // Escape comes while the button is still down. The release that follows must not bring the
    // drag back or record an undo step.
    chord.bench.typeKey ("Escape");
    chord.bench.release();
    for (int id : { chord.low, chord.high, chord.plain })
    {
        EXPECT_NEAR (chord.note (id).startBeat, 4.0, 1e-9);
        EXPECT_NEAR (chord.note (id).lengthBeats, 2.0, 1e-9);
    }
    EXPECT_EQ (chord.note (chord.low).pitchPoints[0].pitch, 0.0);
    EXPECT_EQ (chord.bench.undoDepth(), 0);
}

// Both cases press on the low note's last point, as a real end grab would, but one condition is
// missing: the note is not selected, or Shift is already down. The checks cover the high and the
// plain note, which must keep their end at beat 6.
TEST (PointEndDrags, APressThatIsNoEndGrabLeavesTheOtherNotesAlone)
{
    struct Case
    {
        const char* what;
        juce::ModifierKeys mods;
        bool selectLow;
    };
    const Case cases[] = {
        { "a point of a note that is not selected", left, false },
        { "Shift at the press", shiftLeft, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Chord chord;
        if (! c.selectLow)
        {
            chord.bench.state().selection.notes.erase (chord.low);
            // The primary note has to be one that is still selected, so it passes from the low
            // note to the high one.
            chord.bench.state().selection.primaryId = chord.high;
        }
        chord.bench.pressOnGrid (6.0, 60.0, c.mods);
        EXPECT_TRUE (chord.bench.toast().isEmpty());
        chord.bench.dragTo (6.5, 62.0, c.mods);
        chord.bench.release();
        EXPECT_NEAR (chord.endOf (chord.high), 6.0, 1e-9);
        EXPECT_EQ (chord.note (chord.high).pitchPoints[2].pitch, 0.0);
        EXPECT_NEAR (chord.endOf (chord.plain), 6.0, 1e-9);
    }
}

// Here the selected points drive the move and no notes are selected. A selected first or last
// point carries its edge of the note along, while the opposite end, whose point is not selected,
// keeps its beat.
TEST (PointGroupMoves, ANoteWithOnlyOneEndSelectedMovesThatEdge)
{
    struct Case
    {
        const char* what;
        int selectedIndex; ///< on both notes, with the middle point of the first too
        double toBeat;
        double start, end;
    };
    const Case cases[] = {
        { "first points: the start follows", 0, 3.5, 3.5, 6.0 },
        { "last points: the end follows", 2, 6.5, 4.0, 6.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Chord chord;
        auto& selection = chord.bench.state().selection;
        selection.notes.clear();
        selection.primaryId = chord.low;
        selection.points.insert (chord.low, c.selectedIndex);
        selection.points.insert (chord.high, c.selectedIndex);
        // Selected on the low note alone, so the two notes differ in the middle: with a drag from
        // 4 to 3.5 the low middle point goes to 4.5 and the high one stays at 5.
        selection.points.insert (chord.low, 1);
        chord.bench.state().tool.tool = glimmerkey::pianoroll::toolPoint;
        const double pressBeat = c.selectedIndex == 0 ? 4.0 : 6.0;
        chord.bench.pressOnGrid (pressBeat, 60.0);
        chord.bench.dragTo (c.toBeat, 61.0);
        chord.bench.release();
        const double dt = c.toBeat - pressBeat;
        for (int id : { chord.low, chord.high })
        {
            EXPECT_NEAR (chord.note (id).startBeat, c.start, 1e-9);
            EXPECT_NEAR (chord.endOf (id), c.end, 1e-9);
            EXPECT_NEAR (chord.note (id).pitchPoints[(size_t) c.selectedIndex].pitch, 1.0, 1e-9);
        }
        // The low note's selected middle point travels with the group; the high one's stays.
        EXPECT_NEAR (chord.beatOfPoint (chord.low, 1), 5.0 + dt, 1e-9);
        EXPECT_NEAR (chord.beatOfPoint (chord.high, 1), 5.0, 1e-9);
        EXPECT_EQ (chord.bench.undoDepth(), 1);
    }
}
} // namespace pointenddrags
