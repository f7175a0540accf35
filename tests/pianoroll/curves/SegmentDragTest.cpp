// A Pencil drag on the body of a note with a pitch curve moves the segment under the press (its two
// end points together); held still for 1.3 s first, the press takes the whole note and the drag
// moves the note. Either way the press is one undo step.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::test::RollBench;
using glimmerkey::model::PitchPoint;

namespace segmentdrags
{
const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);

// Sets time and pitch and leaves the point's other fields at their defaults. Time is a fraction of
// the note's length and pitch is in semitones from the note's key, so 0.0 lies on the key itself.
PitchPoint flat (double time, double pitch = 0.0)
{
    PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    return p;
}

/** One note (60, beats 4..6) with points at 0, 0.5 and 1, an eighth grid. */
struct SegmentRoll
{
    RollBench bench { { 1000, 600 } };
    int id = -1;

    SegmentRoll()
    {
        bench.showAround (1.0, 60.0); // the note well inside the grid: no drag reaches an edge
        bench.state().grid.gridSetting = 4;
        id = bench.addNote (60, 4.0, 2.0);
        // The times are fractions of a two-beat note that starts at beat 4, so the points lie on
        // beats 4, 5 and 6 and the two segments are one beat long.
        bench.sequence().setPitchPoints (id, { flat (0), flat (0.5), flat (1) });
        bench.tick();
    }
    // Returns a copy, so a note taken before a drag stays as it was while the sequence changes.
    // The note must still exist, because the result of the lookup is dereferenced unchecked.
    glimmerkey::model::NoteData note() { return *bench.note (id); }
    /** The beat point i now lies on. */
    double beatOf (int i)
    {
        // Point times have to be turned back into beats because a drag can change the note's start
        // and length. With the note at 4.5 and 1.5 beats long, a middle point at time 2/3 lies on
        // beat 5.5.
        const auto n = note();
        return n.startBeat + n.lengthBeats * n.pitchPoints.at ((size_t) i).time;
    }
};

TEST (SegmentDrags, DraggingANotesBodyMovesTheSegmentUnderThePress)
{
    // The expected values are absolute beats, while the pitch travel is relative to the press at
    // 60. The segment's second point is the one after the index in first.
    struct Case
    {
        const char* what;
        double pressBeat, toBeat, semitones;
        juce::ModifierKeys mods;
        int first;             // the segment's first point
        double start, end;     // the note afterwards
        double beatA, beatB;   // the segment's points afterwards
    };
    // A press at 4.5 dragged to 5.0 travels half a beat: points 4 and 5 go to 4.5 and 5.5, the
    // last stays on 6, and the note shrinks to 4.5..6. In the row that goes past the next point,
    // two beats of travel would put the middle point on 7, so it stops 1/1024 before 6 and the
    // start stays one beat behind it.
    const Case cases[] = {
        { "up, first segment", 4.5, 4.5, 2.0, left, 0, 4.0, 6.0, 4.0, 5.0 },
        { "right, first segment: the start follows", 4.5, 5.0, 0.0, left, 0, 4.5, 6.0, 4.5, 5.5 },
        { "left, last segment: the end follows", 5.5, 5.0, -1.0, left, 1, 4.0, 5.5, 4.5, 5.5 },
        // The middle point stops short of the last one: a segment keeps its order.
        { "right past the next point", 4.5, 6.5, 0.0, left, 0, 5.0 - 1.0 / 1024.0, 6.0, 5.0 - 1.0 / 1024.0, 6.0 - 1.0 / 1024.0 },
        { "Alt: off the grid", 4.5, 4.85, 0.0, altLeft, 0, 4.35, 6.0, 4.35, 5.35 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SegmentRoll roll;
        const auto before = roll.note();
        // The press is made without the row's modifiers, which come in with the drag. Alt
        // therefore counts while the mouse moves and need not be down at the press.
        roll.bench.pressOnNote (c.pressBeat, 60.0);
        roll.bench.dragTo (c.toBeat, 60.0 + c.semitones, c.mods);
        roll.bench.release();
        const auto after = roll.note();
        EXPECT_EQ (after.noteNumber, 60) << "the note keeps its key: its curve bends";
        EXPECT_NEAR (after.startBeat, c.start, 0.02);
        EXPECT_NEAR (after.startBeat + after.lengthBeats, c.end, 0.02);
        ASSERT_EQ (after.pitchPoints.size(), 3u);
        EXPECT_NEAR (roll.beatOf (c.first), c.beatA, 0.02);
        EXPECT_NEAR (roll.beatOf (c.first + 1), c.beatB, 0.02);
        // The two ends of the segment carry the whole travel and the third point stays at 0. This
        // tells a segment move from a bend of the entire curve.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR (after.pitchPoints[(size_t) i].pitch, i == c.first || i == c.first + 1 ? c.semitones : 0.0, 1e-6)
                << "point " << i;
        EXPECT_TRUE (roll.bench.state().selection.points.contains (roll.id, c.first));
        EXPECT_TRUE (roll.bench.state().selection.points.contains (roll.id, c.first + 1));
        EXPECT_EQ (roll.bench.undoDepth(), 1);
        roll.bench.typeKey ("Ctrl+Z");
        EXPECT_TRUE (roll.note() == before) << "one step undoes the drag exactly";
    }
}

// The segment travels by whole rows of the pitch grid (semitones, or an equal division's steps);
// Ctrl lets it travel freely.
TEST (SegmentDrags, PitchTravelSnapsToTheGridsRowsUnlessCtrl)
{
    // Ctrl is given to the drag alone, as Alt is in the table of the test above.
    const auto ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    struct Case
    {
        const char* what;
        int edo;
        juce::ModifierKeys mods;
        double toPitch;
        double semitones; ///< -1: some whole number of the division's steps
    };
    // From a press at 60, a drag to 61.7 travels 1.7 semitones and lands on 2. With Ctrl 61.5
    // stays 1.5, half a semitone from either row and so far outside the tolerance of a snapped
    // result. A 19-EDO step is 12/19, about 0.63 semitones, so two semitones are about 3.2 steps.
    const Case cases[] = {
        { "12-TET: whole semitones", 12, left, 61.7, 2.0 },
        { "Ctrl: free", 12, ctrlLeft, 61.5, 1.5 },
        { "19-EDO: whole steps of the division", 19, left, 62.0, -1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SegmentRoll roll;
        roll.bench.state().grid.edo = c.edo;
        roll.bench.tick();
        roll.bench.pressOnNote (4.5, 60.0);
        roll.bench.dragTo (4.5, c.toPitch, c.mods);
        roll.bench.release();
        const double moved = roll.note().pitchPoints[0].pitch;
        EXPECT_NEAR (roll.note().pitchPoints[1].pitch, moved, 1e-9) << "both ends travel together";
        if (c.semitones >= 0.0)
        {
            EXPECT_NEAR (moved, c.semitones, 0.06);
        }
        else
        {
            // Converts the travel to steps of the division: 3 steps of 19-EDO are about 1.895
            // semitones, and dividing by 12/19 gives 3 again.
            const double steps = moved / (12.0 / c.edo);
            EXPECT_NEAR (steps, std::round (steps), 1e-6);
            // No travel at all would also be a whole number of steps, so the count has to reach 2
            // as well.
            EXPECT_GE (std::round (steps), 2.0);
        }
    }
}

TEST (SegmentDrags, EscapePutsTheSegmentBack)
{
    SegmentRoll roll;
    const auto before = roll.note();
    roll.bench.pressOnNote (4.5, 60.0);
    roll.bench.dragTo (5.0, 63.0);
    // Makes sure the drag has changed the note; otherwise the comparison after Escape would hold
    // without anything being put back.
    ASSERT_FALSE (roll.note() == before);
    // Escape comes while the button is still down. The release after it must neither bring the
    // drag back nor leave an undo step.
    roll.bench.typeKey ("Escape");
    roll.bench.release();
    EXPECT_TRUE (roll.note() == before);
    EXPECT_EQ (roll.bench.undoDepth(), 0);
}

TEST (SegmentDrags, HoldingThePressStillGrabsTheWholeNote)
{
    SegmentRoll roll;
    roll.bench.pressOnNote (4.5, 60.0);
    roll.bench.tick (38); // 1254 ms: not yet
    EXPECT_FALSE (roll.bench.state().selection.wholeNoteSelection);
    // Two more ticks of 33 ms make 1320 ms, past the 1.3 s limit, with the button down and the
    // mouse unmoved.
    roll.bench.tick (2);
    EXPECT_TRUE (roll.bench.state().selection.wholeNoteSelection);
    EXPECT_EQ (roll.bench.state().selection.points.size(), 3u) << "every point of the note";
    // The drag counts from the press at beat 4.5 and key 60: half a beat and two semitones take
    // the note from 4.0 to 4.5 and from 60 to 62.
    roll.bench.dragTo (5.0, 62.0);
    roll.bench.release();
    const auto after = roll.note();
    EXPECT_EQ (after.noteNumber, 62) << "the note moves, its curve as it was";
    EXPECT_NEAR (after.startBeat, 4.5, 1e-9);
    for (const auto& p : after.pitchPoints)
        EXPECT_EQ (p.pitch, 0.0);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (SegmentDrags, AMoveBeforeTheHoldRunsOutKeepsTheSegmentDrag)
{
    SegmentRoll roll;
    roll.bench.pressOnNote (4.5, 60.0);
    roll.bench.tick (36); // about 1.2 s
    // Moving before the limit settles the press as a segment drag. The later ticks bring the total
    // to 46, about 1.5 s, and must not turn it into a whole-note grab halfway.
    roll.bench.dragTo (4.5, 62.0);
    roll.bench.tick (10); // past 1.3 s: the hold is gone, the drag goes on
    EXPECT_FALSE (roll.bench.state().selection.wholeNoteSelection);
    roll.bench.release();
    const auto after = roll.note();
    EXPECT_EQ (after.noteNumber, 60) << "the segment moved, not the note";
    EXPECT_NEAR (after.pitchPoints[0].pitch, 2.0, 1e-9);
    EXPECT_NEAR (after.pitchPoints[1].pitch, 2.0, 1e-9);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (SegmentDrags, WhileTheNoteIsShownAsAWholeBoxAPressOnItsPointGrabsTheNotesCurve)
{
    for (const bool wholeBox : { false, true })
    {
        SCOPED_TRACE (wholeBox ? "whole-note box: the segment under the press" : "no box: the point alone");
        SegmentRoll roll;
        // The middle point is raised to 2.0, which puts it at pitch 62 on beat 5, where the press
        // below lands.
        roll.bench.sequence().setPitchPoints (roll.id, { flat (0), flat (0.5, 2.0), flat (1) });
        // Drops the history of the setup, so that the depth of 1 expected at the end counts the
        // drag alone.
        roll.bench.sequence().clearHistory();
        roll.bench.tick();
        auto& selection = roll.bench.state().selection;
        selection.primaryId = roll.id;
        selection.wholeNoteSelection = wholeBox;
        roll.bench.pressOnGrid (5.0, 62.0);
        // One semitone up takes the middle point from 2 to 3 in both runs. With the box shown, the
        // first point goes with it from 0 to 1, while the last point stays at 0.
        roll.bench.dragTo (5.0, 63.0);
        roll.bench.release();
        const auto after = roll.note();
        EXPECT_EQ (after.noteNumber, 60);
        EXPECT_NEAR (after.pitchPoints[0].pitch, wholeBox ? 1.0 : 0.0, 1e-9);
        EXPECT_NEAR (after.pitchPoints[1].pitch, 3.0, 1e-9);
        EXPECT_NEAR (after.pitchPoints[2].pitch, 0.0, 1e-9);
        EXPECT_FALSE (selection.wholeNoteSelection) << "the press on the note ends the box";
        EXPECT_EQ (roll.bench.undoDepth(), 1);
    }
}

TEST (SegmentDrags, APlainNoteAndTwoSelectedNotesStillMoveAsNotes)
{
    SegmentRoll roll;
    // This note gets no pitch points, so there is no segment to take and the drag changes its key
    // from 67 to 69.
    const int plain = roll.bench.addNote (67, 4.0, 2.0);
    roll.bench.tick();
    roll.bench.pressOnNote (4.5, 67.0);
    roll.bench.dragTo (4.5, 69.0);
    roll.bench.release();
    EXPECT_EQ (roll.bench.note (plain)->noteNumber, 69);

    // Selecting both notes outranks the segment under the press: the note with the curve changes
    // key from 60 to 61 and its points keep their pitch of 0.
    auto& selection = roll.bench.state().selection;
    selection.notes.insert (roll.id);
    selection.notes.insert (plain);
    roll.bench.pressOnNote (4.5, 60.0);
    roll.bench.dragTo (4.5, 61.0);
    roll.bench.release();
    EXPECT_EQ (roll.note().noteNumber, 61) << "with two notes selected the press moves the notes";
    EXPECT_EQ (roll.note().pitchPoints[0].pitch, 0.0);
}
} // namespace segmentdrags
