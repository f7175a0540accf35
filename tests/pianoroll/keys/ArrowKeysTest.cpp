/*
 * Types arrow keys into a test bench and checks what they do to notes, pitch points, the selection
 * and the view. The tests build a fixture that adds notes and sets a grid of four divisions per
 * beat, send key names such as "Shift+Up", then read back the sequence, the view state and the
 * undo depth. Nudging in time and zooming to fit are also called directly on the roll's context.
 * State is held by reference and stays live, while notes come back as copies and must be read
 * again after a key.
 */
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/FoldedRows.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RowMask.h"
#include "pianoroll/core/RollTools.h"
#include "prefs/Preferences.h"
#include "pianoroll/keys/ArrowKeys.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

namespace
{
// One note, already selected, on a grid whose step is a quarter of a beat. Tests that name no
// position rely on the defaults: pitch 64, from beat 2 to beat 3.
struct ArrowRoll
{
    RollBench bench;
    int id = -1;

    explicit ArrowRoll (int pitch = 64, double start = 2.0, double length = 1.0)
    {
        id = bench.addNote (pitch, start, length);
        selectOnly (id);
        bench.state().grid.gridSetting = 3; // four divisions per beat
    }

    // Replaces the note selection and makes this note the primary one; the two are separate fields
    // and have to agree. Selected pitch points are left alone, so a test that uses them clears
    // them itself.
    void selectOnly (int noteId)
    {
        auto& s = bench.state().selection;
        s.notes.clear();
        s.notes.insert (noteId);
        s.primaryId = noteId;
    }

    // A fresh copy on each call, so ask again after a key. The lookup is dereferenced without a
    // check: the note must still exist.
    glimmerkey::model::NoteData note() { return *bench.note (id); }
};
} // namespace

TEST (ArrowKeys, LeftAndRightMoveTheSelectionByTheGridStep)
{
    struct Case
    {
        const char* key;
        double start;
    };
    // From beat 2 with a step of 0.25, a plain arrow moves 0.25, Shift moves a whole beat and Ctrl
    // moves 0.0625, a quarter of the step.
    for (const auto& c : { Case { "Right", 2.25 }, Case { "Shift+Right", 3.0 }, Case { "Ctrl+Right", 2.0625 },
                           Case { "Left", 1.75 }, Case { "Shift+Left", 1.0 } })
    {
        SCOPED_TRACE (c.key);
        ArrowRoll r;
        EXPECT_TRUE (r.bench.typeKey (c.key));
        EXPECT_DOUBLE_EQ (r.note().startBeat, c.start);
        // One key press is one undo step; the note added by the fixture does not count.
        EXPECT_EQ (r.bench.undoDepth(), 1);
    }
}

TEST (ArrowKeys, ANoteNeverMovesBeforeBeatZero)
{
    // Shift+Left would take the note from 0.5 to -0.5. The move is refused whole, not cut short at
    // 0, and though the key counts as handled it leaves no undo step.
    ArrowRoll r (60, 0.5);
    EXPECT_TRUE (r.bench.typeKey ("Shift+Left"));
    EXPECT_DOUBLE_EQ (r.note().startBeat, 0.5);
    EXPECT_EQ (r.bench.undoDepth(), 0);
}

TEST (ArrowKeys, WithNothingSelectedTheViewScrollsAndCtrlLeftIsLeftToTheWindow)
{
    ArrowRoll r;
    auto& s = r.bench.state();
    s.selection.notes.clear();
    s.selection.primaryId = -1;
    s.view.scrollX = 8.0f;
    const float rows = s.view.scrollY;
    // False means the roll did not take the key, so it can go on to the window.
    EXPECT_FALSE (r.bench.typeKey ("Ctrl+Left"));
    EXPECT_FALSE (r.bench.typeKey ("Ctrl+Right"));
    // The view scrolls by 1 for a plain arrow and by 4 with Shift: 8 - 1 = 7, then 7 + 4 = 11.
    EXPECT_TRUE (r.bench.typeKey ("Left"));
    EXPECT_FLOAT_EQ (s.view.scrollX, 7.0f);
    EXPECT_TRUE (r.bench.typeKey ("Shift+Right"));
    EXPECT_FLOAT_EQ (s.view.scrollX, 11.0f);
    EXPECT_TRUE (r.bench.typeKey ("Up"));
    EXPECT_LT (s.view.scrollY, rows); // higher notes come into view
    EXPECT_EQ (r.note().startBeat, 2.0);
    EXPECT_EQ (r.bench.undoDepth(), 0);
}

TEST (ArrowKeys, TranspositionBySemitoneOctaveAndScaleStep)
{
    {
        ArrowRoll r (64);
        EXPECT_TRUE (r.bench.typeKey ("Shift+Up"));
        EXPECT_EQ (r.note().noteNumber, 65);
        // Ctrl moves by an octave, so 65 - 12 = 53, and the two presses are two undo steps.
        EXPECT_TRUE (r.bench.typeKey ("Ctrl+Down"));
        EXPECT_EQ (r.note().noteNumber, 53);
        EXPECT_EQ (r.bench.undoDepth(), 2);
    }
    {
        ArrowRoll r (120);
        EXPECT_TRUE (r.bench.typeKey ("Ctrl+Up")); // 132 is off the keyboard: nothing moves
        EXPECT_EQ (r.note().noteNumber, 120);
    }
    struct Case
    {
        int from, to;
    };
    // With the scale locked, Shift+Up goes to the next note of the scale. Above 127 there is no
    // note to go to, so the last case stays where it is.
    for (const auto& c : { Case { 64, 65 }, Case { 71, 72 }, Case { 127, 127 } })
    {
        SCOPED_TRACE (c.from);
        ArrowRoll r (c.from);
        auto& scale = r.bench.state().scale;
        scale.highlight = scale.lock = true;
        scale.root = 0;
        scale.mode = 0;
        r.bench.typeKey ("Shift+Up");
        EXPECT_EQ (r.note().noteNumber, c.to);
    }
}

TEST (ArrowKeys, TranspositionWithNothingSelectedMovesEveryNote)
{
    ArrowRoll r (60);
    const int other = r.bench.addNote (70, 5.0, 1.0);
    r.bench.state().selection.notes.clear();
    r.bench.state().selection.primaryId = -1;
    // For transposition an empty selection means the whole sequence, unlike Left and Right, which
    // scroll the view in that case. Both notes move in a single undo step.
    r.bench.typeKey ("Shift+Down");
    EXPECT_EQ (r.note().noteNumber, 59);
    EXPECT_EQ (r.bench.note (other)->noteNumber, 69);
    EXPECT_EQ (r.bench.undoDepth(), 1);
}

TEST (ArrowKeys, ChordStepCopiesThenMovesTheCopyWithinOneAndAHalfSeconds)
{
    ArrowRoll r (60);
    auto& bench = r.bench;
    // The first press leaves 60 alone, adds a copy at 61 and selects the copy in its place.
    EXPECT_TRUE (bench.typeKey ("Ctrl+Shift+Up"));
    EXPECT_EQ (bench.sequence().noteCount(), 2);
    bench.clock().ms += 500;
    // Half a second later the same keys move that copy from 61 to 62 instead of adding a third
    // note.
    EXPECT_TRUE (bench.typeKey ("Ctrl+Shift+Up"));
    EXPECT_EQ (bench.sequence().noteCount(), 2);
    const auto& sel = bench.state().selection.notes;
    // The size is asserted first because the next check dereferences begin(), which an empty set
    // does not allow.
    ASSERT_EQ (sel.size(), 1u);
    EXPECT_EQ (bench.note (*sel.begin())->noteNumber, 62);
    EXPECT_EQ (r.note().noteNumber, 60); // the original stays
    // 1600 ms after the last press the time for moving the copy is over, so this press makes a new
    // one. All three presses are undo steps, including the one that only moved the copy.
    bench.clock().ms += 1600;
    bench.typeKey ("Ctrl+Shift+Up");
    EXPECT_EQ (bench.sequence().noteCount(), 3);
    EXPECT_EQ (bench.undoDepth(), 3);
}

TEST (ArrowKeys, TheViewFollowsATranspositionOrAChordStepByThePreference)
{
    // As the expected scrolls show, follow is 0 for never, 1 for when needed and 2 for always. A
    // row is 127 minus the pitch, so going up lowers the row: Ctrl+Up at follow 2 takes the view
    // twelve rows, from 50 to 38.
    struct Case
    {
        const char* key;
        int follow;
        float scrollBefore, scrollAfter;
    };
    // 24 rows shown; the note (64) sits on row 63.
    const Case cases[] = {
        { "Shift+Up", 2, 50.0f, 49.0f },      { "Ctrl+Up", 2, 50.0f, 38.0f },  { "Ctrl+Shift+Up", 2, 50.0f, 49.0f },
        { "Shift+Up", 0, 50.0f, 50.0f },
        // When needed: the new notes left the view, from a span that was in view or on the side
        // they moved to; never while they stay in view.
        { "Ctrl+Shift+Up", 1, 63.0f, 62.0f }, { "Ctrl+Shift+Up", 1, 80.0f, 79.0f }, { "Ctrl+Shift+Down", 1, 50.0f, 50.0f },
    };
    // At follow 1, from 63 the note is on the first row shown, so its copy on row 62 falls out of
    // view and the view goes along. From 80 the note is already above the view and moves further
    // that way, giving 79. From 50 the copy lands on row 64, still in view, and nothing scrolls.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.key) + " follow " + juce::String (c.follow) + " from " + juce::String (c.scrollBefore));
        ArrowRoll r;
        auto& prefs = *r.bench.roll().context().services.preferences;
        // Kept and put back below, so the setting does not carry over into later cases. EXPECT
        // checks do not return early, so a failed one still reaches the restore.
        const int saved = prefs.transposeFollow;
        prefs.transposeFollow = c.follow;
        auto& view = r.bench.state().view;
        // The view shows 128 / zoomY rows, so this gives exactly 24.
        view.zoomY = 128.0f / 24.0f;
        view.scrollY = c.scrollBefore;
        EXPECT_TRUE (r.bench.typeKey (c.key));
        EXPECT_FLOAT_EQ (view.scrollY, c.scrollAfter);
        prefs.transposeFollow = saved;
    }
}

TEST (ArrowKeys, ANoteMovedOntoTheHalfShownBottomRowKeepsTheViewWhereItIs)
{
    ArrowRoll r (54);
    auto& prefs = *r.bench.roll().context().services.preferences;
    const int saved = prefs.transposeFollow;
    prefs.transposeFollow = 1;
    auto& view = r.bench.state().view;
    view.zoomY = 128.0f / 24.5f; // pitches 77 down to 53 shown, 53 only in part
    view.scrollY = 50.0f;
    // Rows 50 to 74.5 are shown. Pitch 53 is on row 74, cut in half by the lower edge, and still
    // counts as in view; pitch 52 is on row 75 and does not.
    EXPECT_TRUE (r.bench.typeKey ("Shift+Down"));
    EXPECT_EQ (r.note().noteNumber, 53);
    EXPECT_FLOAT_EQ (view.scrollY, 50.0f);
    EXPECT_TRUE (r.bench.typeKey ("Shift+Down"));
    EXPECT_EQ (r.note().noteNumber, 52);
    EXPECT_FLOAT_EQ (view.scrollY, 51.0f) << "out of view now: the view follows one row";
    prefs.transposeFollow = saved;
}

TEST (ArrowKeys, PointsMoveInsteadOfNotesWhenSelected)
{
    ArrowRoll r (60, 2.0, 1.0);
    auto& bench = r.bench;
    glimmerkey::model::PitchPoint p0 {}, p1 {};
    // The first point stays at time 0, so the two points sit at the note's start and end.
    p1.time = 1.0;
    bench.sequence().setPitchPoints (r.id, { p0, p1 });
    bench.tick();
    bench.state().selection.points.insert (r.id, 1);
    // The note is still selected as well, yet the selected point takes the key: its pitch goes
    // from 0 to 1 and the note number stays at 60.
    bench.typeKey ("Shift+Up");
    EXPECT_EQ (r.note().noteNumber, 60);
    EXPECT_DOUBLE_EQ (r.note().pitchPoints[1].pitch, 1.0);
    // Alt moves a point by a tenth of a semitone, 1.0 - 0.1 = 0.9. The check has a tolerance
    // because 0.1 has no exact binary form.
    bench.typeKey ("Alt+Down");
    EXPECT_NEAR (r.note().pitchPoints[1].pitch, 0.9, 1e-9);

    // The last point dragged past the start leaves the shortest note.
    bench.state().grid.gridSetting = 1; // one beat
    bench.state().selection.points.clear();
    bench.state().selection.points.insert (r.id, 1);
    // The end would come back from beat 3 to 2.01 and leave 0.01 beat. That is under the shortest
    // length, 1/64 or 0.015625, so the length stops there and the start holds.
    EXPECT_TRUE (glimmerkey::pianoroll::arrowkeys::nudgeSelectionInTime (bench.roll().context(), -0.99));
    EXPECT_DOUBLE_EQ (r.note().lengthBeats, 1.0 / 64.0);
    EXPECT_DOUBLE_EQ (r.note().startBeat, 2.0);
}

TEST (ArrowKeys, ZoomToFitFramesOneNote)
{
    ArrowRoll r (60, 0.0, 1.0);
    auto& bench = r.bench;
    // Scrolled away from the note first, so a fit that left scrollX alone would fail the check.
    bench.state().view.scrollX = 20.0f;
    EXPECT_TRUE (glimmerkey::pianoroll::arrowkeys::zoomToFit (bench.roll().context()));
    EXPECT_FLOAT_EQ (bench.state().view.scrollX, 0.0f);
    EXPECT_NEAR (bench.geometry().visibleBeatCount(), 3.0f, 0.2f);
    // A single note spans no distance between its highest and lowest row, which leaves five rows
    // of room: 0 + 5.
    EXPECT_NEAR (bench.state().view.zoomY, 128.0f / 5.0f, 1e-4f);
}

TEST (ArrowKeys, ZoomToFitOnAFoldedKeyboardCountsItsRows)
{
    // C major folded: the octave from C4 to C5 takes 7 rows, not 12.
    ArrowRoll r (60, 0.0, 1.0);
    auto& bench = r.bench;
    // selectOnly clears the selection, so the fixture's own note has to be put back after it for
    // both 60 and 72 to be selected.
    r.selectOnly (bench.addNote (72, 0.0, 1.0));
    bench.state().selection.notes.insert (r.id);
    glimmerkey::pianoroll::RowMask inUse;
    // The bits set in 0x0AB5 are 0, 2, 4, 5, 7, 9 and 11, counted in semitones from C. The other
    // five pitches of an octave are left out.
    const auto folded = glimmerkey::pianoroll::FoldedRows::forScale (0x0AB5, 0, inUse); // C D E F G A B
    ASSERT_TRUE (folded.isActive());
    const auto& context = bench.roll().context();
    context.surface.setFolded (folded);
    EXPECT_TRUE (glimmerkey::pianoroll::arrowkeys::zoomToFit (context));
    // Seven rows from 60 to 72 plus five of room make 12. Counted in semitones it would be 12 + 5
    // = 17, and the notes would be drawn smaller than they need to be.
    EXPECT_NEAR (bench.state().view.zoomY, 128.0f / (7.0f + 5.0f), 1e-4f);
    // Two rows of the room go above the top note. The expected value passes through the same clamp
    // as the view, so the check holds near the ends of the keyboard too.
    EXPECT_FLOAT_EQ (bench.state().view.scrollY, bench.geometry().clampRowScroll ((float) folded.pitchToRowPosition (72) - 2.0f));
    const float top = bench.geometry().noteGridArea().getY(), bottom = bench.geometry().noteGridArea().getBottom();
    for (int pitch : { 60, 72 })
    {
        SCOPED_TRACE (pitch);
        const float y = bench.geometry().pitchToY (pitch);
        EXPECT_GE (y, top);
        EXPECT_LE (y, bottom); // both notes are in view
    }
}

namespace
{
/** Two smart-copy groups of three bent notes (each group sharing one curve) and a loose note. */
struct GroupedArrowRoll
{
    RollBench bench;
    std::vector<int> a, b;
    int loose = -1;

    GroupedArrowRoll()
    {
        bench.state().grid.gridSetting = 3; // four divisions per beat
        for (int i = 0; i < 3; ++i)
        {
            // Both groups start at beats 0, 2 and 4 but differ in pitch and bend, so a change
            // leaking from one group into the other shows up.
            a.push_back (grouped (60 + i, 2.0 * i, 1, 0.5));
            b.push_back (grouped (70 + i, 2.0 * i, 2, -1.0));
        }
        loose = bench.addNote (50, 1.0, 1.0);
        bench.tick();
    }

    // Edits a copy of the note and writes it back whole. The points lie at 0, 0.5 and 1 with only
    // the middle one bent, so index 1 is the bend and index 2 the note's end.
    int grouped (int pitch, double start, int group, double bend)
    {
        const int id = bench.addNote (pitch, start, 1.0);
        auto n = *bench.note (id);
        n.groupId = group;
        n.pitchPoints.assign (3, {});
        n.pitchPoints[1].time = 0.5;
        n.pitchPoints[1].pitch = bend;
        n.pitchPoints[2].time = 1.0;
        bench.sequence().replaceNote (id, n);
        return id;
    }

    glimmerkey::model::NoteData note (int id) { return *bench.note (id); }

    // Compares lengths and curves with the first member; starts and pitches are left out because
    // members differ in them. The size is asserted before indexing, and a failure there leaves
    // only this helper, not the calling test.
    void expectSharedShape (const std::vector<int>& group)
    {
        const auto first = note (group.front());
        for (int id : group)
        {
            SCOPED_TRACE (id);
            const auto n = note (id);
            EXPECT_DOUBLE_EQ (n.lengthBeats, first.lengthBeats);
            ASSERT_EQ (n.pitchPoints.size(), first.pitchPoints.size());
            for (size_t i = 0; i < n.pitchPoints.size(); ++i)
            {
                EXPECT_DOUBLE_EQ (n.pitchPoints[i].time, first.pitchPoints[i].time);
                EXPECT_DOUBLE_EQ (n.pitchPoints[i].pitch, first.pitchPoints[i].pitch);
            }
        }
    }
};
} // namespace

TEST (ArrowKeys, GroupedNotesMovedTogetherKeepTheirGroupsShape)
{
    GroupedArrowRoll r;
    auto& s = r.bench.state().selection;
    // Only two of the group's three members are selected, to show that a move in time does not
    // drag the third along.
    s.notes = { r.a[0], r.a[1], r.loose };
    s.primaryId = r.a[0];
    EXPECT_TRUE (r.bench.typeKey ("Right"));
    EXPECT_DOUBLE_EQ (r.note (r.a[0]).startBeat, 0.25);
    EXPECT_DOUBLE_EQ (r.note (r.a[1]).startBeat, 2.25);
    EXPECT_DOUBLE_EQ (r.note (r.a[2]).startBeat, 4.0); // not selected: stays
    EXPECT_DOUBLE_EQ (r.note (r.loose).startBeat, 1.25);
    r.expectSharedShape (r.a);
    EXPECT_DOUBLE_EQ (r.note (r.a[2]).pitchPoints[1].pitch, 0.5);
    EXPECT_DOUBLE_EQ (r.note (r.b[2]).pitchPoints[1].pitch, -1.0);
    EXPECT_EQ (r.bench.undoDepth(), 1);

    // A pitch nudge of one member's point is the whole group's, in the same single step.
    s.notes.clear();
    // The middle point of a[1] goes from 0.5 to 1.5. The checks read a[2], which has nothing
    // selected, to see that the change reached it.
    s.points.insert (r.a[1], 1);
    EXPECT_TRUE (r.bench.typeKey ("Shift+Up"));
    r.expectSharedShape (r.a);
    EXPECT_DOUBLE_EQ (r.note (r.a[2]).pitchPoints[1].pitch, 1.5);
    EXPECT_DOUBLE_EQ (r.note (r.b[0]).pitchPoints[1].pitch, -1.0);
    EXPECT_EQ (r.note (r.a[2]).noteNumber, 62);
    EXPECT_EQ (r.bench.undoDepth(), 2);
}

TEST (ArrowKeys, AGroupTakesTheCurveEditedByItsMemberWhileAnotherMemberOnlyTravels)
{
    // One member's last point moves (its end follows, the curve is re-timed), another member moves
    // whole by both ends: the whole group takes the edited length and curve together.
    GroupedArrowRoll r;
    auto& s = r.bench.state().selection;
    s.points.insert (r.a[0], 2);
    s.points.insert (r.a[1], 0);
    s.points.insert (r.a[1], 2);
    r.bench.state().grid.gridSetting = 1; // one beat
    EXPECT_TRUE (r.bench.typeKey ("Right"));
    EXPECT_DOUBLE_EQ (r.note (r.a[0]).startBeat, 0.0);
    EXPECT_DOUBLE_EQ (r.note (r.a[0]).lengthBeats, 2.0);
    // Point times are fractions of the note's length. The bend stays half a beat after the start,
    // which was 0.5 of one beat and is 0.25 of two.
    EXPECT_DOUBLE_EQ (r.note (r.a[0]).pitchPoints[1].time, 0.25);
    EXPECT_DOUBLE_EQ (r.note (r.a[1]).startBeat, 3.0);
    // The unselected member takes the new length and curve but keeps its own start.
    EXPECT_DOUBLE_EQ (r.note (r.a[2]).startBeat, 4.0);
    r.expectSharedShape (r.a);
    r.expectSharedShape (r.b);
    EXPECT_DOUBLE_EQ (r.note (r.b[0]).lengthBeats, 1.0);
}
