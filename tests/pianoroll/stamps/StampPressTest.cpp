/*
 * Simulated pointer and key input drives a roll with the Stamp tool active, checking the presses
 * that change the selection, erase notes or build on an existing note. Each test builds its own
 * roll with three notes, sends a gesture through the bench, then reads notes, selection, stamp
 * state and undo depth back. The stamp state lives in the roll's context, so a root chosen by one
 * click is still there for the next. Preferences and the stamp library are shared by the whole
 * process, so the test that changes them saves their values first and puts them back.
 */
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/stamps/StampLibrary.h"
#include "pianoroll/stamps/StampPanelLayout.h"
#include "pianoroll/stamps/StampPanelPress.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/tips/ToolHint.h"
#include "prefs/Preferences.h"
#include "support/HostXErrorHandler.h"
#include "support/ReviewPicture.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
const auto leftPress = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
// withFlags returns a copy with the flag added, so this still counts as a left button press.
const auto withCtrl = leftPress.withFlags (juce::ModifierKeys::ctrlModifier);
const auto withShift = leftPress.withFlags (juce::ModifierKeys::shiftModifier);
// JUCE defines the popup flag as the right button alone on Windows and Linux and as right button
// plus Ctrl on macOS, so adding it changes the value only on macOS.
const auto rightPress = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::popupMenuClickModifier);

/** The Stamp tool over three notes on a fresh roll. */
struct StampPressRoll
{
    RollBench bench { RollBench::Options { 1400, 800 } };
    // Ids of the one-beat notes at keys 60, 64 and 67, starting at beats 3, 5 and 7. A click at
    // 3.5, 5.5 or 7.5 therefore lands in the middle of one.
    int a, b, c;

    // The tests count undo steps from zero after this setup, so the notes added here must not
    // leave a step of their own.
    StampPressRoll()
    {
        bench.state().tool.tool = pr::toolStamp;
        bench.showAround (2.0, 62.0);
        a = bench.addNote (60, 3.0, 1.0);
        b = bench.addNote (64, 5.0, 1.0);
        c = bench.addNote (67, 7.0, 1.0);
    }
    pr::NoteIdSet selected() { return bench.state().selection.notes; }
    // A press and release with no move between them; the modifiers go with the press only.
    void click (double beat, double pitch, juce::ModifierKeys mods)
    {
        bench.pressOnGrid (beat, pitch, mods);
        bench.release();
    }
};
} // namespace

TEST (StampPress, HighlightSelectAndShiftToggleNotesWithoutPlacing)
{
    StampPressRoll r;
    // A reference into the roll's live state, so the later reads of primaryId see what each click
    // changed.
    auto& selection = r.bench.state().selection;
    r.click (3.5, 60, withCtrl);
    r.click (5.5, 64, withCtrl);
    EXPECT_EQ (r.selected(), (pr::NoteIdSet { r.a, r.b }));
    EXPECT_EQ (selection.primaryId, r.b) << "an added note leads";
    // The second Ctrl click on b takes it out again. It was the leading note, so the lead has to
    // pass to a note that is still selected, here a.
    r.click (5.5, 64, withCtrl);
    EXPECT_EQ (r.selected(), (pr::NoteIdSet { r.a }));
    EXPECT_EQ (selection.primaryId, r.a) << "the lowest remaining id leads";

    // Shift adds to the leading note and toggles back.
    r.click (7.5, 67, withShift);
    EXPECT_EQ (r.selected(), (pr::NoteIdSet { r.a, r.c }));
    r.click (7.5, 67, withShift);
    EXPECT_EQ (r.selected(), (pr::NoteIdSet { r.a }));

    // Highlight Select on empty grid draws a box: it selects, it places nothing.
    r.bench.pressOnGrid (2.5, 69, withCtrl);
    // The box runs from beat 2.5 to 8.5 and from key 69 down to 58, which encloses all three notes
    // (beats 3 to 8, keys 60 to 67). Its starting corner is on empty grid, so the press cannot
    // toggle a note instead.
    r.bench.dragTo (8.5, 58, withCtrl);
    r.bench.release();
    EXPECT_EQ (r.selected(), (pr::NoteIdSet { r.a, r.b, r.c }));
    EXPECT_EQ (r.bench.sequence().noteCount(), 3);
    EXPECT_EQ (r.bench.undoDepth(), 0);
}

TEST (StampPress, ARightPressErasesTheNoteUnderItInOneStep)
{
    StampPressRoll r;
    // The selection is written directly, so the set and its leading id both have to be filled in.
    r.bench.state().selection.notes = { r.b };
    r.bench.state().selection.primaryId = r.b;
    r.click (5.5, 64, rightPress);
    EXPECT_FALSE (r.bench.note (r.b).has_value());
    EXPECT_TRUE (r.selected().empty()) << "an erased note leaves the selection";
    EXPECT_EQ (r.bench.sequence().noteCount(), 2);
    // Undo has to bring the note back under its old id, because the click below expects the chosen
    // root to be r.b again.
    r.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (r.bench.sequence().noteCount(), 3);

    // A right press on empty grid with a chord build offered only withdraws the offer.
    r.click (5.5, 64, leftPress);
    // Without a chosen root the right press would have nothing to withdraw, so the test stops here
    // if the left click did not choose one.
    ASSERT_EQ (pr::stampStateOf (r.bench.roll().context()).rootNoteId, r.b);
    // Beat 4.5 lies in the gap between a, which ends at 4, and b, which starts at 5, and key 55 is
    // below all three notes, so nothing is under the pointer.
    r.click (4.5, 55, rightPress);
    EXPECT_EQ (pr::stampStateOf (r.bench.roll().context()).rootNoteId, -1);
    EXPECT_EQ (r.bench.sequence().noteCount(), 3);
}

/** Counts the notes the roll asks to flash (the flash itself is drawn only on screen). */
struct FlashWatch
{
    // Wraps the roll's flash hook in place. The init capture copies the old function before the
    // assignment replaces it, so the original still runs after the ids are recorded; capturing the
    // hook by reference would make it call itself without end. The lambda keeps this object's
    // address, so the watch must stay where it is while the roll can flash notes.
    explicit FlashWatch (RollBench& bench) : hook (bench.roll().context().hooks.flashNotes)
    {
        hook = [this, drawn = hook] (const std::vector<int>& ids) {
            flashed.insert (flashed.end(), ids.begin(), ids.end());
            drawn (ids);
        };
    }
    // Refers to the roll's own hook, not a copy, so that assigning to it changes what the roll
    // calls.
    std::function<void (const std::vector<int>&)>& hook;
    // Gathers the ids of successive calls in order and keeps duplicates.
    std::vector<int> flashed;
};

TEST (StampPress, ARightDragIsTheRollsEraseDragOneStepThatEscapeTakesBack)
{
    const auto rightDrag = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    // The same stroke runs twice on fresh rolls and differs only in its ending, so everything up
    // to the release is checked both ways.
    for (const bool escape : { false, true })
    {
        SCOPED_TRACE (escape ? "Escape during the drag" : "released");
        StampPressRoll r;
        FlashWatch flashes (r.bench);
        auto& cursors = pr::rollcursors::of (r.bench.roll().context());
        // From the note at beat 3 along the notes' diagonal to the one at beat 7.
        r.bench.pressOnGrid (3.5, 60, rightPress);
        EXPECT_FALSE (r.bench.note (r.a).has_value()) << "the pressed note goes at once";
        EXPECT_EQ (r.bench.roll().getMouseCursor(), cursors.erase());
        // The first leg ends on b and the second on c. Both are checked before the release, which
        // shows that notes go during the drag and not when it ends.
        r.bench.dragTo (5.5, 64, rightDrag, 8);
        r.bench.dragTo (7.5, 67, rightDrag, 8);
        EXPECT_FALSE (r.bench.note (r.b).has_value());
        EXPECT_FALSE (r.bench.note (r.c).has_value());
        EXPECT_EQ (r.bench.roll().getMouseCursor(), cursors.erase());
        // The vectors are compared in order and with duplicates, so each note must flash exactly
        // once, in the order the stroke reached it.
        EXPECT_EQ (flashes.flashed, (std::vector<int> { r.a, r.b, r.c })) << "every erased note flashes";
        if (escape)
        {
            // Escape comes while the button is still down. The release after it must not commit
            // the stroke, so the notes are back and no undo step remains.
            r.bench.typeKey ("Escape");
            r.bench.release();
            EXPECT_EQ (r.bench.sequence().noteCount(), 3);
            EXPECT_EQ (r.bench.undoDepth(), 0);
            continue;
        }
        r.bench.release();
        EXPECT_EQ (r.bench.sequence().noteCount(), 0);
        EXPECT_EQ (r.bench.undoDepth(), 1) << "one stroke, one undo step";
        r.bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (r.bench.sequence().noteCount(), 3);
    }
}

TEST (StampPress, TheNoteARightPressErasesFlashesWhereItWas)
{
    // The flash draws only for a roll on screen.
    StampPressRoll r;
    auto& roll = r.bench.roll();
    glimmerkey::test::installHostXErrorHandler(); // a bare X server has no window manager
    // Gives the roll a native window of its own, without which a JUCE component never counts as
    // showing.
    roll.addToDesktop (0);
    roll.setVisible (true);
    if (! roll.isShowing())
        GTEST_SKIP() << "no X display";
    // Taken before the press, since the note has no box once it is erased.
    const auto box = r.bench.noteBox (r.b).toNearestInt();
    r.bench.pressOnGrid (5.5, 64, rightPress);
    ASSERT_FALSE (r.bench.note (r.b).has_value());
    // The report is read before the release, so the flash must already be drawn while the button
    // is down.
    const auto& report = r.bench.paintReport();
    ASSERT_TRUE (report.contains ("noteFlashes"));
    EXPECT_TRUE (report.boundsOf ("noteFlashes").intersects (box)) << "the flash is drawn where the note was";
    const auto picture = r.bench.render();
    // The picture is for a person to look at; no check reads it.
    glimmerkey::test::writeReviewPicture (picture, "stamp-erase-flash.png");
    r.bench.release();
    roll.removeFromDesktop();
}

TEST (StampPress, ARightPressOnTheChordsPanelErasesNothingUnderItButTheDragGoesOn)
{
    StampPressRoll r;
    const auto panel = pr::currentStampPanel (r.bench.roll().context()).bounds;
    ASSERT_FALSE (panel.isEmpty());
    // The drag ends on c, so c has to lie clear of the panel; if it were covered, the drag could
    // not be expected to erase it.
    ASSERT_FALSE (panel.contains (r.bench.pointAt (7.5, 67).toFloat()));
    // A note hidden under the panel, and one beside it.
    const auto hiddenAt = panel.getCentre();
    const auto g = r.bench.geometry();
    // Turns the panel's centre back into a key and a beat. Starting half a beat earlier puts the
    // pointer in the middle of the one-beat note: a centre at beat 10 gives a note from 9.5 to
    // 10.5.
    const int hidden = r.bench.addNote (g.yToNoteNumber (hiddenAt.y), g.xToBeat (hiddenAt.x) - 0.5, 1.0);
    r.bench.pressAt (hiddenAt.roundToInt(), rightPress);
    EXPECT_TRUE (r.bench.note (hidden).has_value());
    // The press erased nothing, yet the same gesture carried on to c must still erase it, as one
    // undo step.
    r.bench.dragTo (7.5, 67, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 12);
    r.bench.release();
    EXPECT_TRUE (r.bench.note (hidden).has_value()) << "the panel covers it";
    EXPECT_FALSE (r.bench.note (r.c).has_value());
    EXPECT_EQ (r.bench.undoDepth(), 1);
}

TEST (StampPress, TheHintsSayWhatARightClickDoesWithTheStampToolAndWhereAPatternIsSaved)
{
    // The Stamp tool's right click erases whatever the right-click preference; its status line
    // says so, and the Patterns tab names the tool whose right click opens "Save as Pattern...".
    StampPressRoll r;
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    // Kept so the shared preference can be put back after the loop. The checks inside are EXPECTs,
    // which do not leave the test on failure, so the restoring line is still reached.
    const int mode = prefs.rightClickMode;
    for (const int rightClickMode : { 0, 1 })
    {
        SCOPED_TRACE (rightClickMode);
        prefs.rightClickMode = rightClickMode;
        const auto line = pr::toolHint (r.bench.roll().context()).text;
        EXPECT_TRUE (line.contains ("RClick: Erase")) << line;
        EXPECT_FALSE (line.contains ("Menu")) << line;
    }
    prefs.rightClickMode = mode;

    auto& library = pr::StampLibrary::instance();
    // A copy of the shared list, which is then emptied so that the Patterns tab has its empty-list
    // text to show.
    const auto kept = library.stamps;
    library.stamps.clear();
    pr::stampStateOf (r.bench.roll().context()).panelTab = 1;
    r.bench.render();
    // Lays the panel out afresh on each call and returns the item's text by value, because the
    // item pointer refers into the local panel. A missing item gives an empty string, which fails
    // the comparison below.
    const auto hintOf = [&r] (pr::StampPanelItem::Kind kind, int value) {
        const auto panel = pr::currentStampPanel (r.bench.roll().context());
        const auto* item = panel.find (kind, value);
        return item != nullptr ? item->text : juce::String();
    };
    EXPECT_EQ (hintOf (pr::StampPanelItem::Kind::emptyList, 1), juce::String (pr::stampPatternSaveHint));
    EXPECT_TRUE (juce::String (pr::stampPatternSaveHint).startsWith ("Pencil: "));
    EXPECT_TRUE (juce::String (pr::stampPatternListHint).startsWith ("Pencil: Right Click notes > Save as Pattern"));
    library.stamps = kept;

    // What the hint promises: with the Pencil a right click on the selected notes opens the menu
    // that holds "Save as Pattern..."; with the Stamp tool the same click erases the note.
    std::vector<juce::PopupMenu> menus;
    // Replaces the function that shows the menu with one that keeps a copy. Nothing appears on
    // screen, and the result callback is never called, so no menu command runs.
    r.bench.roll().registries().folderStates.get<pr::NoteCommandsState>().present = [&menus] (const juce::PopupMenu& menu, std::function<void (int)>) {
        menus.push_back (menu);
    };
    r.bench.state().tool.tool = pr::toolPencil;
    r.bench.state().selection.notes = { r.a, r.b };
    r.bench.state().selection.primaryId = r.a;
    r.click (5.5, 64, rightPress);
    r.bench.tick();
    ASSERT_EQ (menus.size(), 1u);
    bool offersSave = false;
    // The true makes JUCE's iterator go into submenus, so the item is found at whatever depth it
    // sits.
    for (juce::PopupMenu::MenuItemIterator it (menus.front(), true); it.next();)
        offersSave = offersSave || it.getItem().text == "Save as Pattern...";
    EXPECT_TRUE (offersSave);
    // All three notes are still there, so with the Pencil the right click opened the menu and
    // erased nothing.
    EXPECT_EQ (r.bench.sequence().noteCount(), 3);
    r.bench.state().tool.tool = pr::toolStamp;
    r.click (5.5, 64, rightPress);
    EXPECT_EQ (r.bench.sequence().noteCount(), 2);
    EXPECT_EQ (menus.size(), 1u) << "no menu opens with the Stamp tool";
}

TEST (StampPress, TheAddChordButtonBuildsTheChordAroundTheChosenNote)
{
    StampPressRoll r;
    r.click (3.5, 60, leftPress);
    ASSERT_EQ (pr::stampStateOf (r.bench.roll().context()).rootNoteId, r.a);
    r.bench.render(); // lays the button out where it is drawn
    // Null when the layout holds no such button, which is why the pointer is checked before its
    // bounds are used.
    const auto* button = r.bench.roll().surface().layout().find ("addChordButton");
    ASSERT_NE (button, nullptr);
    r.bench.pressAt (button->bounds.getCentre().toInt());
    r.bench.release();
    // The clicked note itself serves as the root, so the triad adds two notes to the three, not
    // three.
    EXPECT_EQ (r.bench.sequence().noteCount(), 5) << "the triad's third and fifth join the root";
    EXPECT_EQ (r.bench.undoDepth(), 1);
    EXPECT_EQ (pr::stampStateOf (r.bench.roll().context()).rootNoteId, -1);
}
