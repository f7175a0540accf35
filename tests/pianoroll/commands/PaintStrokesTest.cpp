// The right button's strokes: a right double press paints ghosts over the notes it crosses (the
// first note decides the way, stacked twins go together), a right drag erases what it crosses
// (short notes included), each stroke one undo step.
#include "model/NoteSequence.h"
#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace paintstroketest
{
// Passed with the right-button presses and drags below, so each drag event reports the same button
// as the press that began the stroke.
const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

// A fresh roll for one case, with a count of the menus it asks for. Tests add their notes first,
// then stroke, because `add` wipes the undo history.
struct StrokeRoll
{
    RollBench bench { RollBench::Options { 1000, 600 } };
    int menus = 0;

    StrokeRoll()
    {
        // The strokes below run along key 60 over the first few beats, so the view is set there
        // before any point is worked out.
        bench.showAround (2.0, 60);
        // Stands in for showing the menu: it counts the request and never calls the callback, so a
        // menu stays unanswered. It holds `this`, so a StrokeRoll must stay where it was built.
        bench.roll().context().registries.folderStates.get<pr::NoteCommandsState>().present =
            [this] (const juce::PopupMenu&, std::function<void (int)>) { ++menus; };
    }
    // Returns the id the sequence gave the note. The defaults put a one-beat note on key 60, the
    // key that the strokes mostly follow.
    int add (double start, double length = 1.0, bool ghosted = false, int pitch = 60)
    {
        const int id = bench.addNote (pitch, start, length);
        if (ghosted)
            bench.sequence().setNoteGhosted (id, true);
        // Cleared after the note is added and ghosted, so that `undoDepth` counts just what the
        // stroke does. A call made after a stroke would wipe that stroke's step too.
        bench.sequence().clearHistory();
        bench.tick();
        return id;
    }
    // Reads through the optional, so the note must still exist; after an erasing stroke use
    // `exists`.
    bool ghosted (int id) { return bench.note (id)->ghosted; }
    bool exists (int id) { return bench.note (id).has_value(); }
    // The press is sent straight away with a click count of 2, without a first click, so no menu
    // is asked for before the stroke. The drag then arrives as 8 events.
    void ghostStroke (double fromBeat, double toBeat, int pitch = 60)
    {
        bench.pressAt (bench.pointAt (fromBeat, pitch), right, 2);
        bench.dragTo (toBeat, pitch, right, 8);
        bench.release();
    }
};

TEST (GhostPaint, TheFirstNoteDecidesTheWayForTheWholeStroke)
{
    // The before and after states of both notes are spelled out, since the outcome of the second
    // depends on the first as well as on itself.
    struct Case
    {
        const char* name;
        bool firstGhosted, secondGhosted;
        bool firstAfter, secondAfter;
    };
    const Case cases[] = {
        { "plain notes get ghosted", false, false, true, true },
        { "a ghost first unghosts, a plain note stays plain", true, false, false, false },
        { "plain first ghosts, a ghost stays a ghost", false, true, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StrokeRoll roll;
        // The notes fill beats 4 to 5 and 7 to 8, so the stroke from 4.5 to 7.5 starts inside the
        // first and ends inside the second. With a ghost first, the stroke unghosts: the first
        // turns plain and the plain second is left alone. Flipping each note by itself would ghost
        // the second and fail here.
        const int a = roll.add (4.0, 1.0, c.firstGhosted), b = roll.add (7.0, 1.0, c.secondGhosted);
        roll.ghostStroke (4.5, 7.5);
        EXPECT_EQ (roll.ghosted (a), c.firstAfter);
        EXPECT_EQ (roll.ghosted (b), c.secondAfter);
        // The step count is one whether the stroke changed both notes or just the first.
        EXPECT_EQ (roll.bench.undoDepth(), 1);
        // A single undo must bring back both starting states, including the mixed ones.
        roll.bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (roll.ghosted (a), c.firstGhosted);
        EXPECT_EQ (roll.ghosted (b), c.secondGhosted);
    }
}

TEST (GhostPaint, StackedTwinsGoTogetherAndEmptyGridStartsAStroke)
{
    StrokeRoll roll;
    // The first two share key, start and length and differ only by id, so a hit test that returns
    // one note per point would miss the other. The third fills beats 7.5 to 8.5, and the stroke
    // ends inside it.
    const int a = roll.add (5.0), twin = roll.add (5.0), later = roll.add (7.5);
    // Starts on empty grid and paints from the first note crossed.
    roll.ghostStroke (3.5, 8.0);
    EXPECT_TRUE (roll.ghosted (a));
    EXPECT_TRUE (roll.ghosted (twin));
    EXPECT_TRUE (roll.ghosted (later));
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    // The stroke begins and ends with the right button, yet its release must not count as a click
    // that wants a menu.
    EXPECT_EQ (roll.menus, 0);
}

TEST (GhostPaint, NotRightAfterARightPressThatClearedASelection)
{
    StrokeRoll roll;
    const int a = roll.add (4.0);
    // Written straight into the state, so that selecting adds no undo step and sends no click of
    // its own.
    roll.bench.state().selection.notes.insert (a);
    // Beat 6 on key 64 is away from the note at beats 4 to 5 on key 60. This press is the one that
    // spends itself on letting the selection go.
    roll.bench.pressOnGrid (6.0, 64, right);
    roll.bench.release();
    EXPECT_TRUE (roll.bench.state().selection.notes.empty());
    // This begins on the note with a click count of 2, which would ghost it in a fresh roll. Here
    // the press before it cleared a selection, so the pair must not count as a paint gesture.
    roll.ghostStroke (4.5, 4.6);
    EXPECT_FALSE (roll.ghosted (a));
    // Zero also rules out an empty undo step left by a stroke that painted nothing.
    EXPECT_EQ (roll.bench.undoDepth(), 0);
}

TEST (GhostPaint, ARightDoublePressOnANoteClosesTheMenuItsFirstClickOpenedAndPaintsTheGhost)
{
    // The first click's menu opens at its release, with no wait for a second press; the second
    // press of a double press closes that menu unanswered and paints.
    struct Case
    {
        const char* name;
        bool secondRightPress;
        int closesAfter;
        bool ghostedAfter;
    };
    const Case cases[] = {
        { "one right click: its menu stays open", false, 0, false },
        { "a second right press closes the menu and paints the note's ghost", true, 1, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StrokeRoll roll;
        int closes = 0;
        auto& commands = roll.bench.roll().context().registries.folderStates.get<pr::NoteCommandsState>();
        // The hook only counts and leaves `shown` as it is, so when `shown.open` turns false
        // below, the roll itself has done it.
        commands.closeShown = [&closes] { ++closes; };
        const int a = roll.add (4.0);
        // Presses at beat 4.5, the middle of the note, with the default single click; the release
        // that follows opens the menu.
        roll.bench.pressOnNote (4.5, 60, right);
        roll.bench.release();
        EXPECT_EQ (roll.menus, 1) << "the menu opened at the release, before any tick";
        EXPECT_TRUE (commands.shown.open);
        EXPECT_EQ (commands.shown.noteId, a);
        if (c.secondRightPress)
        {
            // Sent without a tick or a wait in between, at the same point, as the second half of a
            // double press.
            roll.bench.pressAt (roll.bench.pointAt (4.5, 60), right, 2);
            roll.bench.release();
        }
        // Runs past the double click time before the checks, so a menu put off until then would
        // show up in the count.
        roll.bench.waitPastDoubleClick();
        EXPECT_EQ (roll.menus, 1) << "no second menu";
        EXPECT_EQ (closes, c.closesAfter);
        EXPECT_EQ (commands.shown.open, ! c.secondRightPress);
        EXPECT_EQ (roll.ghosted (a), c.ghostedAfter);
        EXPECT_EQ (roll.bench.undoDepth(), c.ghostedAfter ? 1 : 0);
    }
}

TEST (ErasePaint, ARightDragFromEmptyGridErasesWhatItCrosses)
{
    StrokeRoll roll;
    // The stroke on key 60 from 3.5 to 8.7 crosses the notes at 4, 6 and 8, the last being a ghost
    // that ends at 8.5. The note on key 64 lies within the same beats but on another row.
    const int a = roll.add (4.0), b = roll.add (6.0), ghost = roll.add (8.0, 0.5, true), keep = roll.add (5.0, 1.0, false, 64);
    // Only the primary id is set and the selected set stays empty, so the press has no selection
    // to let go. The id must fall back to -1 because its note is erased.
    roll.bench.state().selection.primaryId = b;
    roll.bench.pressOnGrid (3.5, 60, right);
    roll.bench.dragTo (8.7, 60, right);
    roll.bench.release();
    EXPECT_FALSE (roll.exists (a));
    EXPECT_FALSE (roll.exists (b));
    EXPECT_TRUE (roll.exists (ghost)) << "ghosts are not erased";
    EXPECT_TRUE (roll.exists (keep));
    EXPECT_EQ (roll.bench.state().selection.primaryId, -1);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    EXPECT_EQ (roll.menus, 0);
    // The lookups go by id, so undo has to restore the erased notes under their old ids.
    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_TRUE (roll.exists (a));
    EXPECT_TRUE (roll.exists (b));
}

// Off the notes a right press with notes selected only lets them go and arms the eraser, whatever
// the tool: it does not also take a camera point near it, and the Cut tool's drag erases too.
TEST (ErasePaint, ARightPressOffTheNotesWithASelectionLetsGoAndArmsTheEraserWhateverTheTool)
{
    struct Case
    {
        const char* name;
        int tool;
    };
    const Case cases[] = { { "Pencil", pr::toolPencil }, { "Cut", pr::toolCut }, { "Highlight", pr::toolSelect } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StrokeRoll roll;
        roll.bench.state().tool.tool = c.tool;
        // The drag runs from beat 5.5 on key 64 to beat 6.5 on key 60. It ends inside the second
        // note, at beats 6 to 7, and never reaches the selected first one, which ends at beat 5.
        const int a = roll.add (4.0), b = roll.add (6.0);
        roll.bench.state().selection.notes.insert (a);
        roll.bench.state().selection.primaryId = a;
        // A camera point right under the press: the press is about the selection, not the path.
        auto& path = roll.bench.roll().registries().folderStates.get<pr::CameraPathState>();
        const auto at = roll.bench.pointAt (5.5, 64);
        // Built from the very pixel that is pressed, so the point is as near to the press as it
        // can be.
        path.points = { pr::camerapath::pointAt (roll.bench.roll().context().surface.geometry(), (float) at.x, (float) at.y) };

        // The selection is checked before the drag, so it must be cleared by the press and not by
        // the stroke or the release.
        roll.bench.pressAt (at, right);
        EXPECT_TRUE (roll.bench.state().selection.notes.empty());
        EXPECT_EQ (roll.bench.state().selection.primaryId, -1);
        EXPECT_EQ (path.points.size(), 1u) << "the camera point stays";
        roll.bench.dragTo (6.5, 60, right);
        roll.bench.release();
        EXPECT_FALSE (roll.exists (b)) << "the right drag erased what it crossed";
        EXPECT_TRUE (roll.exists (a));
        EXPECT_EQ (roll.menus, 0);
    }
}

TEST (ErasePaint, ARightDragOffANoteErasesItAndGoesOnAShortDragStillOpensTheMenu)
{
    StrokeRoll roll;
    const int a = roll.add (4.0), b = roll.add (7.0);
    roll.bench.pressOnNote (4.5, 60, right);
    // Two pixels in one event keep the pointer within the 4 px that still count as a click.
    roll.bench.dragToPoint (roll.bench.pointAt (4.5, 60) + juce::Point<int> (2, 0), right, 1);
    EXPECT_TRUE (roll.exists (a)) << "within 4 px nothing is erased";
    // A single event jumps three beats from the first note to the second. The pressed note must go
    // too, although the pointer has already left it.
    roll.bench.dragTo (7.5, 60, right, 1);
    roll.bench.release();
    EXPECT_FALSE (roll.exists (a));
    EXPECT_FALSE (roll.exists (b));
    EXPECT_EQ (roll.menus, 0);
    EXPECT_EQ (roll.bench.undoDepth(), 1);

    // A second roll starts with its own notes, menu count and history, so the stroke above cannot
    // affect the click tested here.
    StrokeRoll other;
    const int c = other.add (4.0);
    other.bench.pressOnNote (4.5, 60, right);
    other.bench.dragToPoint (other.bench.pointAt (4.5, 60) + juce::Point<int> (2, 0), right, 1);
    other.bench.release();
    other.bench.waitPastDoubleClick();
    EXPECT_TRUE (other.exists (c));
    EXPECT_EQ (other.menus, 1);
}

TEST (ErasePaint, AFastStrokeStillTakesANoteOnePixelWide)
{
    StrokeRoll roll;
    // Turns one pixel into beats at the current zoom: at 100 pixels per beat it would be 0.01. The
    // view must not be zoomed between here and the stroke.
    const double onePixel = 1.0 / roll.bench.geometry().pixelsPerBeat();
    const int thin = roll.add (6.0, onePixel);
    roll.bench.pressOnGrid (3.5, 60, right);
    // A small first move, so that the next event alone spans about five beats. No event lands on
    // the thin note, so it is found only if the stroke tests the path between events.
    roll.bench.dragToPoint (roll.bench.pointAt (3.5, 60) + juce::Point<int> (2, 0), right, 1);
    roll.bench.dragTo (8.5, 60, right, 1); // then one event across the whole way
    roll.bench.release();
    EXPECT_FALSE (roll.exists (thin));
}

TEST (QuickDeleteClicks, ATapDeletesAHoldOpensTheMenuADragErases)
{
    struct Case
    {
        const char* name;
        // How far the bench clock is moved between press and release. The value 300 also marks the
        // case that ticks while the button is down.
        std::uint32_t heldMs;
        bool drag;
        bool firstKept, secondKept;
        int menus;
    };
    const Case cases[] = {
        { "a tap deletes the note", 50, false, false, true, 0 },
        { "a hold opens its menu", 400, false, true, true, 1 },
        { "a hold opens its menu while still held", 300, false, true, true, 1 },
        { "a drag erases it and what it crosses", 50, true, false, false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StrokeRoll roll;
        auto* prefs = roll.bench.roll().context().services.preferences;
        ASSERT_NE (prefs, nullptr);
        // Kept and put back after the release. Nothing in between leaves the loop body early,
        // since the checks there are EXPECTs.
        const int before = prefs->rightClickMode;
        // The mode in which a tap on a note deletes it; set before the press.
        prefs->rightClickMode = 1;
        const int a = roll.add (4.0), b = roll.add (7.0);
        roll.bench.pressOnNote (4.5, 60, right);
        // Moving the clock runs no timer. In the 400 ms case the roll therefore gets no tick
        // before the release, which must itself see that the press was long.
        roll.bench.clock().ms += c.heldMs;
        if (c.heldMs == 300)
        {
            // Ticks with the button still down, so the timer opens the menu. The final count of
            // one then shows that the release does not open it again.
            roll.bench.tick();
            EXPECT_EQ (roll.menus, 1) << "the timer opens it before the release";
        }
        if (c.drag)
            roll.bench.dragTo (7.5, 60, right, 3);
        roll.bench.release();
        prefs->rightClickMode = before;
        EXPECT_EQ (roll.exists (a), c.firstKept);
        EXPECT_EQ (roll.exists (b), c.secondKept);
        EXPECT_EQ (roll.menus, c.menus);
        // Where the first note goes, one step is expected, even when the drag erased two notes.
        EXPECT_EQ (roll.bench.undoDepth(), c.firstKept ? 0 : 1);
    }
}
} // namespace paintstroketest
