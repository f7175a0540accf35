// The Pencil's note edits as a user makes them: a press on empty grid makes a note, a drag places
// it; a press on a note selects it and a drag moves it or resizes it by an edge; Ctrl+drag
// selects notes by a band. Every edit is one undo step; selecting makes none.
#include "model/EditTransaction.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/notes/NoteEdges.h"
#include "pianoroll/notes/NotePitchMoves.h"
#include "pianoroll/notes/SelectionBoxes.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/ShortcutRegistry.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

namespace pencilediting
{
// Each constant names the whole mouse state, so the left button flag is or-ed into every
// combination. Leaving it out would describe a modifier held with no button down, which is not the
// press or drag these tests mean.
const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
const juce::ModifierKeys ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys ctrlShiftLeft =
    juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);

/** A roll 1000 x 600 showing beats 2 onwards around middle C. */
struct Roll
{
    // The bench is built before the constructor body runs, so the body can already set its view.
    // The inner braces are the window size, the outer ones initialise the member.
    RollBench bench { { 1000, 600 } };
    Roll() { bench.showAround (2.0, 60.0); }

    // Returns a copy, so a vector taken before an edit keeps the old values and can be compared
    // with a later call. Tests read the newest note as the last element, or by the order of
    // creation.
    std::vector<glimmerkey::model::NoteData> notes() { return bench.sequence().copyNotes(); }
    /** A point on a note's body, `fromEnd` pixels left of its end edge. */
    juce::Point<int> nearEnd (int id, float fromEnd)
    {
        const auto box = bench.noteBox (id);
        // The result is a whole pixel, so it can lie up to half a pixel from the asked distance. A
        // negative `fromEnd` lands to the right of the note: -2 gives a point two pixels past its
        // end. The box is read on each call, so ask again after an edit has moved the edge.
        return { (int) std::lround (box.getRight() - fromEnd), (int) std::lround (box.getCentreY()) };
    }
    // The mirror of `nearEnd`, measured rightwards from the start edge. Passing half the box's
    // width gives the middle of the body, whatever the note's length.
    juce::Point<int> nearStart (int id, float fromStart)
    {
        const auto box = bench.noteBox (id);
        return { (int) std::lround (box.getX() + fromStart), (int) std::lround (box.getCentreY()) };
    }
};

TEST (PencilNewNote, APressOnEmptyGridMakesOneSelectedNoteOfTheLastLengthInOneUndoStep)
{
    Roll roll;
    roll.bench.pressOnGrid (4.1, 60.0);
    roll.bench.release();
    const auto notes = roll.notes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].noteNumber, 60);
    EXPECT_NEAR (notes[0].startBeat, 4.0, 1e-9); // snapped to the grid
    // No note has been pressed in this roll yet, so this is the length a new note has before there
    // is a last one to copy: one beat.
    EXPECT_NEAR (notes[0].lengthBeats, 1.0, 1e-9);
    EXPECT_TRUE (roll.bench.state().selection.isSelected (notes[0].id));
    EXPECT_EQ (roll.bench.undoDepth(), 1);

    roll.bench.sequence().undo();
    EXPECT_TRUE (roll.notes().empty());
}

TEST (PencilNewNote, TakesTheLengthOfTheLastNotePressedNeverBelowAThirtySecond)
{
    struct Case
    {
        double pressedLength, expected;
    };
    // The middle case falls under the floor of 1/32 = 0.03125 beats and is raised to it. The other
    // two are above the floor and must come through unchanged.
    for (const auto c : { Case { 2.0, 2.0 }, Case { 0.01, 0.03125 }, Case { 0.5, 0.5 } })
    {
        SCOPED_TRACE (c.pressedLength);
        Roll roll;
        const int id = roll.bench.addNote (64, 3.0, c.pressedLength);
        // The middle of the body (a short note is all edge: its edge press resizes, which remembers too).
        roll.bench.pressAt (roll.nearStart (id, roll.bench.noteBox (id).getWidth() * 0.5f));
        roll.bench.release();
        // Beat 8 at pitch 60 is clear of the first note, which is at pitch 64 and ends at beat 5
        // at the latest, so this press meets empty grid and cannot pick the old note again.
        roll.bench.pressOnGrid (8.0, 60.0);
        roll.bench.release();
        const auto made = roll.notes().back();
        // Guards the length check below. If the second press made nothing, `back()` would be the
        // pressed note itself, and its own length would satisfy the cases 2.0 and 0.5.
        EXPECT_NE (made.id, id);
        EXPECT_NEAR (made.lengthBeats, c.expected, 1e-9);
    }
}

TEST (PencilNewNote, AltPlacesAThirtySecondAtTheUnsnappedBeat)
{
    // Alt is also the default modifier that adds pitch points, whose empty-grid press comes first:
    // here that gesture is bound to Shift, so Alt is the plain unsnapped press.
    auto& registry = glimmerkey::prefs::ShortcutRegistry::instance();
    // The registry is one shared instance that outlives the roll, so a changed binding would reach
    // later tests. The old one is kept here and put back before the first ASSERT, because a
    // failing ASSERT returns from the test at once and would skip the restore.
    const auto bound = registry.modifierFor (glimmerkey::prefs::ShortcutRegistry::addPitchPoints);
    registry.setModifier (glimmerkey::prefs::ShortcutRegistry::addPitchPoints, glimmerkey::prefs::ModifierKind::shift);
    Roll roll;
    // A plain press first, which makes a note of one beat. The 1/32 expected of the Alt note
    // therefore cannot be a length carried over from this one.
    roll.bench.pressOnGrid (6.0, 62.0);
    roll.bench.release();
    roll.bench.pressOnGrid (4.37, 60.0, altLeft);
    roll.bench.release();
    registry.setModifier (glimmerkey::prefs::ShortcutRegistry::addPitchPoints, bound);
    ASSERT_EQ (roll.notes().size(), 2u);
    const auto made = roll.notes().back();
    EXPECT_NEAR (made.lengthBeats, 0.03125, 1e-9);
    // Measures how far the start lies from the nearest quarter beat. For 4.37: 4.37 * 4 = 17.48
    // rounds to 17, which is 4.25, a distance of 0.12. A start snapped to quarter beats would give
    // 0.
    EXPECT_GT (std::abs (made.startBeat - std::round (made.startBeat * 4.0) / 4.0), 0.01);
}

TEST (PencilNewNote, TheDragPlacesTheNoteAndAShiftDragSetsItsLengthForTheNextNote)
{
    Roll roll;
    roll.bench.pressOnGrid (4.0, 60.0);
    // Without a modifier the new note itself follows the pointer in both directions, from beat 4
    // and pitch 60 to beat 6 and pitch 64. Making and placing it belong to one gesture, hence a
    // single undo step.
    roll.bench.dragTo (6.0, 64.0);
    roll.bench.release();
    auto made = roll.notes().at (0);
    EXPECT_EQ (made.noteNumber, 64);
    EXPECT_NEAR (made.startBeat, 6.0, 1e-9);
    EXPECT_EQ (roll.bench.undoDepth(), 1);

    roll.bench.pressOnGrid (4.0, 55.0);
    // With Shift the start stays at the press and the pointer sets the end: 7 - 4 = 3 beats. The
    // third note below is made by a bare click and must take these 3 beats.
    roll.bench.dragTo (7.0, 55.0, shiftLeft);
    roll.bench.release();
    made = roll.notes().at (1);
    EXPECT_NEAR (made.startBeat, 4.0, 1e-9);
    EXPECT_NEAR (made.lengthBeats, 3.0, 1e-9);
    EXPECT_EQ (roll.bench.undoDepth(), 2);

    roll.bench.pressOnGrid (10.0, 50.0);
    roll.bench.release();
    EXPECT_NEAR (roll.notes().at (2).lengthBeats, 3.0, 1e-9);
}

TEST (PencilNewNote, APressThatSnapsBeforeBeatZeroPlacesTheNoteAtZero)
{
    Roll roll;
    roll.bench.showAround (-0.2, 60.0);
    roll.bench.pressOnGrid (0.05, 60.0);
    roll.bench.release();
    ASSERT_EQ (roll.notes().size(), 1u);
    EXPECT_NEAR (roll.notes()[0].startBeat, 0.0, 1e-9);
}

TEST (PencilNoteMove, DraggingTheBodyMovesTheNoteInPitchAndTimeAsOneUndoStep)
{
    Roll roll;
    const int id = roll.bench.addNote (60, 4.0, 1.0);
    // Beat 4.3 is 30 percent into a one-beat note, outside the 15 percent edge zone, so the press
    // takes the body and starts a move. A press nearer the start would resize instead.
    roll.bench.pressOnNote (4.3, 60.0);
    roll.bench.dragNoteBodyTo (62.0);
    roll.bench.release();
    EXPECT_EQ (roll.bench.note (id)->noteNumber, 62);
    EXPECT_NEAR (roll.bench.note (id)->startBeat, 4.0, 1e-9);
    EXPECT_EQ (roll.bench.undoDepth(), 1);

    roll.bench.pressOnNote (4.3, 62.0);
    // The amounts are relative to the note as the first drag left it: 62 - 3 = 59 and 4 + 2 = 6.
    // The two undos below then step back through 62 to 60, one gesture at a time.
    roll.bench.dragNoteBodyBy (2.0, -3.0);
    roll.bench.release();
    EXPECT_EQ (roll.bench.note (id)->noteNumber, 59);
    EXPECT_NEAR (roll.bench.note (id)->startBeat, 6.0, 1e-9);
    EXPECT_EQ (roll.bench.undoDepth(), 2);

    roll.bench.sequence().undo();
    EXPECT_EQ (roll.bench.note (id)->noteNumber, 62);
    roll.bench.sequence().undo();
    EXPECT_EQ (roll.bench.note (id)->noteNumber, 60);
    EXPECT_EQ (roll.notes().size(), 1u);
}

TEST (PencilNoteMove, AClickSelectsWithoutAnUndoStepAndMovingBackRestoresThePress)
{
    Roll roll;
    const int id = roll.bench.addNote (60, 4.0, 1.0);
    roll.bench.pressOnNote (4.3, 60.0);
    roll.bench.release();
    EXPECT_TRUE (roll.bench.state().selection.isSelected (id));
    // `addNote` ran before this, so the zero also shows that notes set up through the bench add no
    // undo step. The depths checked in these tests count gestures only.
    EXPECT_EQ (roll.bench.undoDepth(), 0);

    roll.bench.pressOnNote (4.3, 60.0);
    roll.bench.dragNoteBodyTo (65.0);
    // The pointer really leaves and comes back within one press. The undo step depends on the net
    // change, so a drag that ends where it began must leave the depth at 0 even though the note
    // moved in between.
    roll.bench.dragNoteBodyTo (60.0);
    roll.bench.release();
    EXPECT_EQ (roll.bench.note (id)->noteNumber, 60);
    EXPECT_EQ (roll.bench.undoDepth(), 0);
}

TEST (PencilNoteMove, ANoteDraggedLeftPastBeatZeroStopsAtZero)
{
    Roll roll;
    roll.bench.showAround (-0.5, 60.0);
    const int id = roll.bench.addNote (60, 1.0, 1.0);
    roll.bench.pressOnNote (1.3, 60.0);
    // Three beats left of beat 1 would be -2. The start is held at 0, and the note is not dropped.
    roll.bench.dragNoteBodyBy (-3.0, 0.0);
    roll.bench.release();
    EXPECT_NEAR (roll.bench.note (id)->startBeat, 0.0, 1e-9);
}

TEST (PencilNoteMove, TheSelectedNotesMoveTogether)
{
    Roll roll;
    const int a = roll.bench.addNote (60, 4.0, 1.0);
    const int b = roll.bench.addNote (64, 6.0, 1.0);
    const int c = roll.bench.addNote (50, 4.0, 1.0);
    // The band covers beats 3.5 to 7.5 and pitches 66 down to 59. Note `c` overlaps it in time but
    // lies at pitch 50, so pitch alone keeps it out. That makes `c` the control that must not move
    // later.
    roll.bench.pressOnGrid (3.5, 66.0, ctrlLeft);
    roll.bench.dragTo (7.5, 59.0, ctrlLeft);
    roll.bench.release();
    EXPECT_EQ (roll.bench.undoDepth(), 0);
    EXPECT_TRUE (roll.bench.state().selection.notes.contains (a));
    EXPECT_TRUE (roll.bench.state().selection.notes.contains (b));
    EXPECT_FALSE (roll.bench.state().selection.notes.contains (c));

    // A plain press on a note that is already selected keeps the selection, so the drag carries
    // both notes by the same amounts: `a` from 60 to 62, `b` from 64 to 66 and from beat 6 to 7.
    roll.bench.pressOnNote (4.3, 60.0);
    roll.bench.dragNoteBodyBy (1.0, 2.0);
    roll.bench.release();
    EXPECT_EQ (roll.bench.note (a)->noteNumber, 62);
    EXPECT_EQ (roll.bench.note (b)->noteNumber, 66);
    EXPECT_NEAR (roll.bench.note (b)->startBeat, 7.0, 1e-9);
    EXPECT_EQ (roll.bench.note (c)->noteNumber, 50);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (PencilNoteMove, AShiftDragCopiesTheNoteOnlyOnceItHasTravelledFivePixels)
{
    Roll roll;
    const int id = roll.bench.addNote (60, 4.0, 1.0);
    const auto at = roll.bench.pointAt (4.3, 60.0);
    roll.bench.pressAt (at, shiftLeft);
    // Three pixels is under the five-pixel threshold, so this must count as a click: no copy and
    // no undo step. The next press starts at the same point and goes far enough to copy.
    roll.bench.dragToPoint (at + juce::Point<int> (3, 0), shiftLeft);
    roll.bench.release();
    EXPECT_EQ (roll.notes().size(), 1u);
    EXPECT_EQ (roll.bench.undoDepth(), 0);

    roll.bench.pressAt (at, shiftLeft);
    // From 4.3 to 6.3 and from 60 to 63 is two beats and three semitones. The copy lands at beat
    // 6, pitch 63, while the original stays put. The copy takes the selection and a single undo
    // removes it.
    roll.bench.dragToPoint (roll.bench.pointAt (6.3, 63.0), shiftLeft);
    roll.bench.release();
    const auto notes = roll.notes();
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (roll.bench.note (id)->noteNumber, 60);
    EXPECT_EQ (notes[1].noteNumber, 63);
    EXPECT_NEAR (notes[1].startBeat, 6.0, 1e-9);
    EXPECT_TRUE (roll.bench.state().selection.isSelected (notes[1].id));
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    roll.bench.sequence().undo();
    EXPECT_EQ (roll.notes().size(), 1u);
}

TEST (PencilNoteMove, EscapeDuringADragPutsTheNoteBackWithoutAnUndoStep)
{
    Roll roll;
    const int id = roll.bench.addNote (60, 4.0, 1.0);
    roll.bench.pressOnNote (4.3, 60.0);
    roll.bench.dragNoteBodyBy (2.0, 5.0);
    // The sequence already holds the moved note while the button is down. Cancelling therefore has
    // to write the old values back, and the release after Escape must not commit the drag again.
    EXPECT_EQ (roll.bench.note (id)->noteNumber, 65);
    roll.bench.typeKey ("Escape");
    roll.bench.release();
    EXPECT_EQ (roll.bench.note (id)->noteNumber, 60);
    EXPECT_NEAR (roll.bench.note (id)->startBeat, 4.0, 1e-9);
    EXPECT_EQ (roll.bench.undoDepth(), 0);
}

TEST (PencilNoteResize, TheEndEdgeSetsTheLengthAndTheNextNewNoteTakesIt)
{
    Roll roll;
    const int id = roll.bench.addNote (60, 4.0, 1.0);
    roll.bench.pressAt (roll.nearEnd (id, 2.0f));
    roll.bench.dragTo (7.0, 60.0);
    roll.bench.release();
    EXPECT_NEAR (roll.bench.note (id)->startBeat, 4.0, 1e-9);
    // The end is dragged to beat 7, which gives 3 beats. The tolerance lets it settle up to a
    // quarter beat away, so the check for the next new note uses the length really reached instead
    // of 3.0.
    EXPECT_NEAR (roll.bench.note (id)->lengthBeats, 3.0, 0.26);
    EXPECT_EQ (roll.bench.note (id)->noteNumber, 60);
    EXPECT_EQ (roll.bench.undoDepth(), 1);

    const double resized = roll.bench.note (id)->lengthBeats;
    roll.bench.pressOnGrid (12.0, 55.0);
    roll.bench.release();
    EXPECT_NEAR (roll.notes().back().lengthBeats, resized, 1e-9);
}

TEST (PencilNoteResize, TheStartEdgeKeepsTheEndAndStopsASixtyFourthBeforeIt)
{
    Roll roll;
    const int id = roll.bench.addNote (60, 4.0, 2.0);
    roll.bench.pressAt (roll.nearStart (id, 1.0f));
    roll.bench.dragTo (5.0, 60.0);
    EXPECT_NEAR (roll.bench.note (id)->startBeat, 5.0, 1e-9);
    EXPECT_NEAR (roll.bench.note (id)->endBeat(), 6.0, 1e-9);
    // Beat 9 is past the note's end at 6, so the start stops at 6 - 1/64 = 5.984375. Both drags
    // belong to one press, which is why the depth is still 1 after the release.
    roll.bench.dragTo (9.0, 60.0, altLeft);
    roll.bench.release();
    EXPECT_NEAR (roll.bench.note (id)->lengthBeats, 1.0 / 64.0, 1e-9);
    EXPECT_NEAR (roll.bench.note (id)->endBeat(), 6.0, 1e-9);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (PencilNoteResize, SelectedNotesChangeByTheSameAmountAndNoneFallsBelowASixtyFourth)
{
    Roll roll;
    const int a = roll.bench.addNote (60, 4.0, 2.0);
    const int b = roll.bench.addNote (62, 4.0, 0.5);
    const int c = roll.bench.addNote (64, 4.0, 1.0);
    roll.bench.pressOnGrid (3.5, 65.0, ctrlLeft);
    roll.bench.dragTo (6.5, 59.0, ctrlLeft);
    roll.bench.release();
    ASSERT_EQ (roll.bench.state().selection.notes.size(), 3u);

    roll.bench.pressAt (roll.nearEnd (a, 2.0f));
    // Moves the pointer one beat left, converted to pixels and cut to a whole number, which is why
    // the checks on `a` and `c` allow 0.05. Alt keeps the grid from rounding the change.
    roll.bench.dragToPoint (roll.nearEnd (a, 2.0f) - juce::Point<int> ((int) (roll.bench.geometry().pixelsPerBeat() * 1.0f), 0), altLeft);
    roll.bench.release();
    EXPECT_NEAR (roll.bench.note (a)->lengthBeats, 1.0, 0.05);
    EXPECT_NEAR (roll.bench.note (b)->lengthBeats, 1.0 / 64.0, 1e-9);
    // The change is about -1 beat for each note. `a` goes from 2 to 1, `b` would reach -0.5 and
    // `c` about 0, so both of those stop at 1/64. The expected value here is close to 0, and 1/64
    // = 0.0156 lies within the tolerance.
    EXPECT_NEAR (roll.bench.note (c)->lengthBeats, 0.0 + roll.bench.note (a)->lengthBeats - 1.0, 0.05);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (PencilNoteEdges, TheZoneIsFifteenPercentOfTheWidthHeldToThreeToSixPixels)
{
    using glimmerkey::pianoroll::noteEdges::zoneHalfWidth;
    // 15 percent of 100 is 15, cut to the upper limit of 6. For a width of 10 it is 1.5, raised to
    // 3, and for 30 it is 4.5, inside the range. A box of no width still gets a zone of 3.
    EXPECT_FLOAT_EQ (zoneHalfWidth (100.0f), 6.0f);
    EXPECT_FLOAT_EQ (zoneHalfWidth (10.0f), 3.0f);
    EXPECT_FLOAT_EQ (zoneHalfWidth (30.0f), 4.5f);
    EXPECT_FLOAT_EQ (zoneHalfWidth (0.0f), 3.0f);
}

TEST (PencilNoteEdges, TouchingNotesArePickedByTheMidpointOfTheirEdges)
{
    Roll roll;
    const int first = roll.bench.addNote (60, 4.0, 1.0);
    const int second = roll.bench.addNote (60, 5.0, 1.0);
    const auto join = roll.bench.pointAt (5.0, 60.0);

    // The first note's end zone and the second's start zone overlap around the join, so the side
    // of the midpoint decides. Two pixels left must take the first note's end, and one pixel
    // right, further down, the second note's start.
    roll.bench.pressAt (join - juce::Point<int> (2, 0));
    roll.bench.dragToPoint (join + juce::Point<int> ((int) roll.bench.geometry().pixelsPerBeat() / 2, 0), altLeft);
    roll.bench.release();
    EXPECT_GT (roll.bench.note (first)->lengthBeats, 1.2); // the first note's end
    EXPECT_NEAR (roll.bench.note (second)->startBeat, 5.0, 1e-9);
    roll.bench.sequence().undo();
    // The undo puts the notes back, and clearing the selection makes the second press start
    // without one. Selected notes resize together, so a leftover selection could pull the first
    // note along.
    roll.bench.state().selection.clear();

    roll.bench.pressAt (join + juce::Point<int> (1, 0));
    roll.bench.dragToPoint (join + juce::Point<int> ((int) roll.bench.geometry().pixelsPerBeat() / 2, 0), altLeft);
    roll.bench.release();
    EXPECT_NEAR (roll.bench.note (first)->lengthBeats, 1.0, 1e-9);
    EXPECT_GT (roll.bench.note (second)->startBeat, 5.2); // the second note's start
    EXPECT_NEAR (roll.bench.note (second)->endBeat(), 6.0, 1e-9);
}

TEST (PencilBoxSelect, CtrlDragSelectsTheNotesInTheBandAndMakesNothing)
{
    Roll roll;
    const int a = roll.bench.addNote (60, 4.0, 1.0);
    const int b = roll.bench.addNote (62, 5.0, 1.0);
    const int far = roll.bench.addNote (52, 12.0, 1.0);
    roll.bench.pressOnGrid (3.5, 64.0, ctrlLeft);
    roll.bench.dragTo (6.5, 58.0, ctrlLeft);
    roll.bench.release();
    EXPECT_EQ (roll.notes().size(), 3u);
    EXPECT_EQ (roll.bench.undoDepth(), 0);
    const auto& selection = roll.bench.state().selection;
    EXPECT_TRUE (selection.notes.contains (a));
    EXPECT_TRUE (selection.notes.contains (b));
    EXPECT_FALSE (selection.notes.contains (far));
    EXPECT_TRUE (selection.wholeNoteSelection);
    EXPECT_FALSE (roll.bench.state().overlays.band.active);

    // With Shift the band adds to the selection.
    roll.bench.pressOnGrid (11.5, 53.0, ctrlShiftLeft);
    // The band reaches only the note at beat 12, pitch 52. A count of 3 therefore needs the two
    // notes selected earlier to be kept.
    roll.bench.dragTo (13.5, 51.0, ctrlShiftLeft);
    roll.bench.release();
    EXPECT_EQ (roll.bench.state().selection.notes.size(), 3u);

    // Without it a band over nothing empties the selection.
    roll.bench.pressOnGrid (20.0, 70.0, ctrlLeft);
    roll.bench.dragTo (21.0, 69.0, ctrlLeft);
    roll.bench.release();
    EXPECT_TRUE (roll.bench.state().selection.notes.empty());
}

TEST (PencilBoxSelect, TheBandIsPaintedWhileItIsDragged)
{
    Roll roll;
    roll.bench.pressOnGrid (4.0, 64.0, ctrlLeft);
    roll.bench.dragTo (8.0, 56.0, ctrlLeft);
    // The report is taken while the button is still down. After the release the band is no longer
    // active, so this has to come before it.
    const auto& report = roll.bench.paintReport();
    ASSERT_TRUE (report.contains ("drawHighlightRect"));
    const auto band = juce::Rectangle<int>::leftTopRightBottom (roll.bench.pointAt (4.0, 64.0).x, roll.bench.pointAt (4.0, 64.0).y,
                                                                roll.bench.pointAt (8.0, 56.0).x, roll.bench.pointAt (8.0, 56.0).y);
    // Shrinking the expected band by three pixels on each side leaves room for rounding at its
    // edges, while still demanding that the painted rectangle covers the dragged area.
    EXPECT_TRUE (report.boundsOf ("drawHighlightRect").contains (band.reduced (3)));
    roll.bench.release();
}

TEST (PencilSelectionBox, DraggingTheRightHandleStretchesTheBoxedNotesInTimeAsOneUndoStep)
{
    Roll roll;
    const int a = roll.bench.addNote (60, 4.0, 1.0);
    const int b = roll.bench.addNote (64, 6.0, 1.0);
    roll.bench.pressOnGrid (3.5, 66.0, ctrlLeft);
    roll.bench.dragTo (7.5, 58.0, ctrlLeft);
    roll.bench.release();
    ASSERT_TRUE (roll.bench.state().selection.wholeNoteSelection);

    const auto g = roll.bench.geometry();
    // The box runs from 15 percent down the row of the highest note to 85 percent down the row of
    // the lowest. The right handle sits halfway between these, at beat 7, where the last note
    // ends.
    const float top = g.pitchToY (64.0) + 0.15f * g.rowHeight(), bottom = g.pitchToY (60.0) + 0.85f * g.rowHeight();
    const juce::Point<int> rightHandle { (int) std::lround (g.beatToX (7.0)), (int) std::lround ((top + bottom) * 0.5f) };
    roll.bench.pressAt (rightHandle);
    roll.bench.dragToPoint ({ (int) std::lround (g.beatToX (10.0)), rightHandle.y });
    roll.bench.release();
    EXPECT_NEAR (roll.bench.note (a)->startBeat, 4.0, 1e-9);
    EXPECT_NEAR (roll.bench.note (a)->lengthBeats, 2.0, 1e-9);
    // The box grows from beats 4 to 7 to beats 4 to 10, a factor of 2 about its left side. `b`
    // began 2 beats in and now begins 4 in, at beat 8. Lengths double as well, and pitches stay.
    EXPECT_NEAR (roll.bench.note (b)->startBeat, 8.0, 1e-9);
    EXPECT_NEAR (roll.bench.note (b)->lengthBeats, 2.0, 1e-9);
    EXPECT_EQ (roll.bench.note (b)->noteNumber, 64);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (PencilSelectionBox, AfterABandThePencilShowsTheBoxWithWhiteHandles)
{
    Roll roll;
    roll.bench.addNote (60, 4.0, 1.0);
    roll.bench.addNote (64, 6.0, 1.0);
    EXPECT_TRUE (roll.bench.paintReport().boundsOf ("drawSelectionBoundingBox").isEmpty());
    roll.bench.pressOnGrid (3.5, 66.0, ctrlLeft);
    roll.bench.dragTo (7.5, 58.0, ctrlLeft);
    roll.bench.release();
    const auto image = roll.bench.render();
    const auto g = roll.bench.geometry();
    // The top-left handle: an 8 px white square with an amber outline, centred on the box's corner.
    const juce::Point<int> corner { (int) std::lround (g.beatToX (4.0)), (int) std::lround (g.pitchToY (64.0) + 0.15f * g.rowHeight()) };
    const auto handle = image.getPixelAt (corner.x, corner.y);
    // High brightness alone would also fit a strong colour, so low saturation is checked too.
    // Together they tell the white inside of the handle from its amber outline.
    EXPECT_GT (handle.getBrightness(), 0.95f);
    EXPECT_LT (handle.getSaturation(), 0.1f);
    EXPECT_FALSE (roll.bench.paintReport().boundsOf ("drawSelectionBoundingBox").isEmpty());
}

TEST (PencilSelectionBox, HandlesAreFoundWithinSixPixels)
{
    Roll roll;
    const int id = roll.bench.addNote (60, 4.0, 1.0);
    auto& selection = roll.bench.state().selection;
    selection.notes.insert (id);
    selection.primaryId = id;
    const auto g = roll.bench.geometry();
    const float left = g.beatToX (4.0), top = g.pitchToY (60.0) + 0.15f * g.rowHeight();
    glimmerkey::pianoroll::RollSelection none;
    using glimmerkey::pianoroll::selectionBoxes::selectionBoxHandleAt;
    const auto& notes = roll.bench.roll().notes();
    // Handle 0 is the top-left corner and 4 the bottom-right. Six pixels off on both axes still
    // counts as a hit, seven does not, and -1 means no handle. An empty selection has no box, so
    // it gives -1 even exactly on the corner.
    EXPECT_EQ (selectionBoxHandleAt (g, notes, selection, left + 6.0f, top + 6.0f), 0);
    EXPECT_EQ (selectionBoxHandleAt (g, notes, selection, left - 7.0f, top - 7.0f), -1);
    EXPECT_EQ (selectionBoxHandleAt (g, notes, none, left, top), -1);
    EXPECT_EQ (selectionBoxHandleAt (g, notes, selection, g.beatToX (5.0), g.pitchToY (60.0) + 0.85f * g.rowHeight()), 4);
}
TEST (PencilNoteMove, WithPitchSnappingOffAPlainNoteTakesTheFineMoveAsMicroPitchAndCtrlBendsItsCurve)
{
    Roll roll;
    roll.bench.state().grid.pitchSnap = false;
    const float row = roll.bench.geometry().rowHeight();
    struct Case
    {
        double semitones;
        int number;
        double micro;
    };
    // The drag ends at 60.3 and 60.7. The nearest note takes the whole part: 60.3 is 60 + 0.3,
    // while 60.7 is 61 - 0.3.
    for (const auto c : { Case { 0.3, 60, 0.3 }, Case { 0.7, 61, -0.3 } })
    {
        SCOPED_TRACE (c.semitones);
        const int id = roll.bench.addNote (60, 4.0, 1.0);
        const auto at = roll.bench.pointAt (4.5, 60.0);
        roll.bench.pressAt (at);
        roll.bench.dragToPoint (at - juce::Point<int> (0, (int) std::lround (c.semitones * row)));
        roll.bench.release();
        EXPECT_EQ (roll.bench.note (id)->noteNumber, c.number);
        // The drag was rounded to whole pixels, so the pitch can be off by half a pixel, which is
        // 0.5 / row semitones.
        EXPECT_NEAR (roll.bench.note (id)->microPitch, c.micro, 0.5 / row + 1e-9);
        EXPECT_TRUE (roll.bench.note (id)->pitchPoints.empty());
        // Clears the case away before the next one adds its note at the same place. The undo also
        // brings the depth back, so the final check of 1 counts only the Ctrl drag. The note is
        // removed directly on the sequence, and the roll's snapshot is then synced.
        roll.bench.sequence().undo();
        roll.bench.sequence().removeNote (id);
        roll.bench.roll().syncModelSnapshot();
    }

    const int id = roll.bench.addNote (60, 4.0, 1.0);
    const auto at = roll.bench.pointAt (4.5, 60.0);
    roll.bench.pressAt (at, ctrlLeft);
    roll.bench.dragToPoint (at - juce::Point<int> (0, (int) std::lround (0.3 * row)), ctrlLeft);
    roll.bench.release();
    const auto bent = *roll.bench.note (id);
    EXPECT_EQ (bent.noteNumber, 60);
    EXPECT_NEAR (bent.microPitch, 0.0, 1e-9);
    ASSERT_FALSE (bent.pitchPoints.empty());
    EXPECT_NEAR (bent.pitchPoints.front().pitch, 0.3, 0.5 / row + 1e-9);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (NotePitchMoves, APitchOnADividedOctaveSplitsIntoTheNearestNoteAndItsMicroPitch)
{
    glimmerkey::model::NoteSequence sequence;
    glimmerkey::pianoroll::RollGridState grid;
    // 48 steps to the octave are 0.25 semitone each, so 60.25 and 60.5 are both steps of this grid
    // and need no rounding to it.
    grid.edo = 48;
    const glimmerkey::pianoroll::PitchGrid pitches (grid, {});
    struct Case
    {
        double pitch;
        int number;
        double micro;
    };
    // At 60.5, halfway between two notes, the upper one is taken, with a micro pitch of -0.5.
    // Pitches outside 0 to 127 are held at the end of the range with no micro pitch, so 127.9
    // becomes plain 127.
    for (const auto c : { Case { 60.5, 61, -0.5 }, Case { 60.25, 60, 0.25 }, Case { 127.9, 127, 0.0 }, Case { -3.0, 0, 0.0 } })
    {
        SCOPED_TRACE (c.pitch);
        const int id = sequence.createNote (60, 0.0, 1.0);
        glimmerkey::pianoroll::notePitchMoves::moveNoteToPitch (sequence, pitches, id, c.pitch, 2.0);
        const auto note = *sequence.findNote (id);
        EXPECT_EQ (note.noteNumber, c.number);
        EXPECT_NEAR (note.microPitch, c.micro, 1e-9);
        EXPECT_NEAR (note.startBeat, 2.0, 1e-9);
    }
}

TEST (PencilNoteResize, AClickOnTheGripPastANoteMakesANoteThereSizedByTheZoom)
{
    // The bench's zoom, closer in and further out: the three lengths a click makes.
    for (const float zoomFactor : { 1.0f, 4.0f, 8.0f })
    {
        Roll roll;
        roll.bench.state().view.zoomX *= zoomFactor;
        roll.bench.showAround (5.0, 60.0);
        const float ppb = roll.bench.geometry().pixelsPerBeat();
        // Above 50 pixels per beat a click makes a quarter beat, from 15 up to and including 50
        // one beat, and below 15 four beats. The scale is read after the zoom is changed, so it is
        // the one the click sees.
        const double expected = ppb > 50.0f ? 0.25 : ppb >= 15.0f ? 1.0 : 4.0;
        SCOPED_TRACE (ppb);
        const int id = roll.bench.addNote (60, 4.0, 1.0);
        const auto past = roll.nearEnd (id, -2.0f); // two pixels after the end, on the end's grip
        roll.bench.pressAt (past);
        roll.bench.release();
        const auto notes = roll.notes();
        ASSERT_EQ (notes.size(), 2u) << "a click off the note makes a note, as on the empty grid";
        EXPECT_NEAR (roll.bench.note (id)->lengthBeats, 1.0, 1e-9) << "the note clicked beside is left as it was";
        const auto& made = notes.back();
        EXPECT_EQ (made.noteNumber, 60);
        const double clicked = roll.bench.geometry().xToBeat ((float) past.x);
        // Snapping goes back to a grid line at or before the click, so the start may not pass the
        // clicked beat. The bound below allows for a grid as coarse as four beats.
        EXPECT_LE (made.startBeat, clicked + 1e-9) << "at the clicked beat, snapped";
        EXPECT_GT (made.startBeat, clicked - 4.0);
        EXPECT_NEAR (made.lengthBeats, expected, 1e-9);
        EXPECT_EQ (roll.bench.state().selection.primaryId, made.id);
        EXPECT_EQ (roll.bench.state().selection.notes.size(), 1u);
        EXPECT_EQ (roll.bench.undoDepth(), 1);
        roll.bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (roll.notes().size(), 1u) << "one step takes it back";
    }

    // A click on the note itself, even on its grip, only picks it.
    Roll roll;
    const int id = roll.bench.addNote (60, 4.0, 1.0);
    roll.bench.pressAt (roll.nearEnd (id, 2.0f));
    roll.bench.release();
    EXPECT_EQ (roll.notes().size(), 1u);
    EXPECT_EQ (roll.bench.undoDepth(), 0);
}

TEST (PencilNoteResize, TheEndEdgeStaysUntilThePointerHasMovedMoreThanFourPixels)
{
    Roll roll;
    const int id = roll.bench.addNote (60, 4.0, 1.0);
    const auto grip = roll.nearEnd (id, 2.0f);
    roll.bench.pressAt (grip);
    // Four pixels is the last distance that still counts as a click, so the length is compared
    // almost exactly. The next drag, in the same press, goes to nine pixels from the grip and must
    // resize.
    roll.bench.dragToPoint (grip + juce::Point<int> (4, 0), altLeft, 1); // unsnapped: any move would show
    EXPECT_NEAR (roll.bench.note (id)->lengthBeats, 1.0, 1e-12) << "four pixels is still a click";
    roll.bench.dragToPoint (grip + juce::Point<int> (9, 0), altLeft, 1);
    EXPECT_GT (roll.bench.note (id)->lengthBeats, 1.0) << "past them the end follows the pointer";
    roll.bench.release();
    EXPECT_EQ (roll.bench.undoDepth(), 1);

    // The end has moved, so the grip is worked out again from the current box. The old point would
    // now be somewhere inside the note.
    const auto newGrip = roll.nearEnd (id, 2.0f);
    const double length = roll.bench.note (id)->lengthBeats;
    roll.bench.pressAt (newGrip);
    roll.bench.dragToPoint (newGrip + juce::Point<int> (3, 0), altLeft, 1);
    roll.bench.release();
    EXPECT_NEAR (roll.bench.note (id)->lengthBeats, length, 1e-12);
    EXPECT_EQ (roll.bench.undoDepth(), 1) << "a wobble makes no undo step";
}

TEST (PencilNoteResize, APressAndReleaseOnAnEdgeWithoutMovingChangesNothing)
{
    // Notes off the grid, all selected, the others' curves stopping short of their ends: a start
    // edge that moved onto the grid, or a release that gave a curve its missing end point, would
    // show. Each press on the plain note's edge (a press on a curve's first point grabs the
    // point) is followed by drag events that stay within a click's slop, none at all first.
    struct Case
    {
        const char* name;
        bool start;
        std::vector<juce::Point<int>> wobble;
    };
    const Case cases[] = {
        { "start edge, no drag event", true, {} },
        { "start edge, drag events of no distance", true, { { 0, 0 }, { 0, 0 } } },
        { "start edge, a wobble of four pixels", true, { { 2, 0 }, { 4, 0 }, { -3, 1 }, { 0, 0 } } },
        { "end edge, drag events of no distance", false, { { 0, 0 }, { 0, 0 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Roll roll;
        auto& sequence = roll.bench.sequence();
        std::vector<int> ids;
        for (int i = 0; i < 3; ++i)
        {
            // Gives starts 4.07, 4.38 and 4.69 at pitches 60, 64 and 68, each 1.13 beats long.
            // Only the first stays without pitch points, because its edge is the one pressed.
            ids.push_back (roll.bench.addNote (60 + 4 * i, 4.07 + 0.31 * i, 1.13));
            if (i > 0)
            {
                sequence.insertPitchPoint (ids.back(), 0.0, 0.0);
                sequence.insertPitchPoint (ids.back(), 0.6, 0.5 + i);
            }
        }
        // Drops the setup edits made directly on the sequence. The baseline copy and depth are
        // taken after the tick, so whatever the tick changes is not blamed on the click.
        sequence.clearHistory();
        for (const int id : ids)
            roll.bench.state().selection.notes.insert (id);
        roll.bench.tick();
        const auto before = roll.notes();
        const int depth = roll.bench.undoDepth();

        const auto grip = c.start ? roll.nearStart (ids[0], 1.0f) : roll.nearEnd (ids[0], 2.0f);
        roll.bench.pressAt (grip);
        ASSERT_NE (roll.bench.roll().context().gestures.activeKind(), nullptr);
        // Without this check the test could pass for the wrong reason: a press that missed the
        // edge and took the body would also leave the notes unchanged.
        EXPECT_STREQ (roll.bench.roll().context().gestures.activeKind()->name, "noteResize");
        // Each offset is added to the grip and not to the previous point, so the wobble never goes
        // beyond four pixels from the press. With an empty list the release follows the press
        // directly.
        for (const auto offset : c.wobble)
            roll.bench.dragToPoint (grip + offset, left, 1);
        roll.bench.release();
        EXPECT_TRUE (roll.notes() == before) << "a click is not a resize";
        EXPECT_EQ (roll.bench.undoDepth(), depth);
        EXPECT_EQ (roll.bench.state().selection.notes.size(), 3u) << "the selection stays";
    }
}
} // namespace pencilediting
