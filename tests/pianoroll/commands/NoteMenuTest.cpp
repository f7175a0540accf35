// The note menu a right press opens and the commands it runs: what the menu offers for the
// selection and the note under the pointer, each command one undo step whose redo gives the same
// notes, and answers that come too late (a deleted note, a gone roll, a dismissed menu).
#include "model/NoteSequence.h"
#include "pianoroll/commands/NoteCommands.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/ProcessorSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;

namespace notemenutest
{
// One menu entry reduced to plain values, so a test can keep and search the entries without
// walking the menu again.
struct Item
{
    int id;
    juce::String text;
    bool enabled, ticked;
};

// Flattens the menu into one list in menu order. Entries inside submenus are included, so "100%"
// or "Channel 3" is found just like a top-level command. Separators and the rows that merely open
// a submenu are left out, so the size of the list can be compared with a number of entries.
std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> out;
    // The true makes the iterator go down into submenus. The iterator starts before the first
    // entry, so next() has to succeed before getItem() may be called.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& i = it.getItem();
        if (! i.isSeparator && i.subMenu == nullptr)
            out.push_back ({ i.itemID, i.text, i.isEnabled, i.isTicked });
    }
    return out;
}

// Matches the whole text, including the double space before a shortcut such as "(N)", and returns
// the first match or nullptr. The pointer leads into the given vector. A call on a temporary list
// may therefore be compared with nullptr or read within the same expression, but the pointer must
// not be kept.
const Item* find (const std::vector<Item>& items, const juce::String& text)
{
    for (const auto& i : items)
        if (i.text == text)
            return &i;
    return nullptr;
}

/** A roll whose menus are caught instead of shown, so the test reads them and answers. */
struct MenuRoll
{
    // Replaces the hook that presents a menu, so the menu and its callback land in this object.
    // The hook holds a plain pointer to this object, so a MenuRoll has to stay where it was made
    // for as long as its roll can open menus.
    MenuRoll()
    {
        bench = std::make_unique<RollBench> (RollBench::Options { 1000, 600 });
        bench->roll().context().registries.folderStates.get<pr::NoteCommandsState>().present =
            [this] (const juce::PopupMenu& menu, std::function<void (int)> callback) {
                shown = menu;
                answer = std::move (callback);
                ++menusShown;
            };
    }
    RollBench& b() { return *bench; }
    const pr::RollContext& context() { return bench->roll().context(); }

    // Presses and releases the right button on a note, then lets the double-click time pass, so
    // that a following click in the same test counts as a new single press.
    void rightClickNote (double beat, double pitch)
    {
        bench->pressOnNote (beat, pitch, juce::ModifierKeys::rightButtonModifier);
        bench->release();
        bench->waitPastDoubleClick();
    }
    /** Runs the item of the caught menu whose text is given, as a user's choice would. */
    bool choose (const juce::String& text)
    {
        // Searches submenus as well, as itemsOf does, so any text found there can be chosen here.
        for (juce::PopupMenu::MenuItemIterator it (shown, true); it.next();)
        {
            const auto& i = it.getItem();
            if (i.text != text)
                continue;
            // An item can carry its own action or be known by its ID alone. Both ways are served,
            // the action first and then the menu's callback, so a test need not know which one a
            // command uses.
            if (i.action)
                i.action();
            if (answer)
                answer (i.itemID);
            // True means that the text was found, not that the command changed anything. Whether
            // the item was enabled is not looked at, so a test that cares checks that through
            // itemsOf.
            return true;
        }
        return false;
    }
    // Writes the note selection straight into the roll's state, with no pointer gesture. Selected
    // curve points are not touched.
    void select (std::initializer_list<int> ids)
    {
        auto& s = bench->state().selection;
        s.notes.clear();
        for (int id : ids)
            s.notes.insert (id);
        // The first ID listed becomes the primary note, so select ({ b, a }) makes b primary. An
        // empty list has no first element to read, and gives -1 for none.
        s.primaryId = ids.size() > 0 ? *ids.begin() : -1;
    }
    // Used for snapshots taken before and after a command, which sameNotes then compares.
    model::NoteSequence::NoteList notes() { return bench->sequence().copyNotes(); }

    // Held by pointer so that a test can destroy the roll while this object, with the caught
    // callback, lives on.
    std::unique_ptr<RollBench> bench;
    juce::PopupMenu shown;
    // The callback of the last menu caught. It stays here after being called, so a test can answer
    // twice, late, or after the roll is gone.
    std::function<void (int)> answer;
    // Counts the menus presented since construction. An unchanged count is how the tests show that
    // a press or request opened nothing.
    int menusShown = 0;
};

// Compares the lists position by position, IDs included, so a redo that made the same copies under
// new IDs or in another order would not pass. Numbers are compared exactly, because undo should
// bring back the stored values themselves. Solo and pitch LFOs are not compared: a command that
// changed nothing else would look here as if it had done nothing.
bool sameNotes (const model::NoteSequence::NoteList& a, const model::NoteSequence::NoteList& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].noteNumber != b[i].noteNumber || a[i].startBeat != b[i].startBeat
            || a[i].lengthBeats != b[i].lengthBeats || a[i].ghosted != b[i].ghosted || a[i].opacity != b[i].opacity
            || a[i].outputChannel != b[i].outputChannel || a[i].groupId != b[i].groupId
            || a[i].pitchPoints != b[i].pitchPoints)
            return false;
    return true;
}

TEST (NoteMenu, RightClickOnAPlainNoteOpensItsMenuAtTheRelease)
{
    // The press selects the note and leaves a request behind; the release turns that request into
    // the menu. The counts on both sides of the release pin down that order.
    MenuRoll roll;
    const int id = roll.b().addNote (60, 4.0, 2.0);
    roll.b().pressOnNote (4.5, 60, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (roll.menusShown, 0) << "no menu opens during the press";
    EXPECT_TRUE (roll.b().state().selection.notes.contains (id));
    roll.b().release();
    ASSERT_EQ (roll.menusShown, 1) << "at once: no wait for a second press";

    const auto items = itemsOf (roll.shown);
    EXPECT_NE (find (items, "Delete 1 note"), nullptr);
    // Tuning needs more than this one note and conversion needs a curve, so for a lone plain note
    // these two are left out of the menu altogether. Align and Paste stay visible but disabled.
    EXPECT_EQ (find (items, "Tune 1 notes (JI)"), nullptr);
    EXPECT_EQ (find (items, "Convert to Standard MIDI"), nullptr);
    ASSERT_NE (find (items, "Align Note-On  (N)"), nullptr);
    EXPECT_FALSE (find (items, "Align Note-On  (N)")->enabled);
    EXPECT_FALSE (find (items, "Paste  (Ctrl+V)")->enabled) << "the clipboard is empty";
    EXPECT_NE (find (items, "Duplicate After"), nullptr);
    EXPECT_NE (find (items, "Duplicate After  (Smart-Linked)"), nullptr);
    EXPECT_NE (find (items, "Ghost 1 note"), nullptr);
    EXPECT_NE (find (items, "Follow Note"), nullptr);
    ASSERT_NE (find (items, "100%"), nullptr);
    // A new note has full opacity and no channel of its own, so "100%" and "Auto" carry the ticks
    // and there is nothing to reset.
    EXPECT_TRUE (find (items, "100%")->ticked);
    EXPECT_FALSE (find (items, "Reset to Full")->enabled);
    EXPECT_TRUE (find (items, "Auto")->ticked);
    EXPECT_EQ (find (items, "Channel 16"), nullptr) << "channel 16 carries the roll's auditions";

    // Asks for the context directly, at the x of the press above. A note without pitch points has
    // no segment to choose, so the range covers the whole note, given as points 0 to 1.
    const auto context = pr::notemenu::workOut (roll.context(), id, roll.b().pointAt (4.5, 60).toFloat().x, 0.0f);
    EXPECT_TRUE (context.wholeNoteRange);
    EXPECT_EQ (context.pointRangeFirst, 0);
    EXPECT_EQ (context.pointRangeLast, 1);

    // One request opens one menu: a second release without a press opens nothing.
    EXPECT_FALSE (pr::notemenu::showPending (roll.context()));
}

// A note held down (or a quick delete held too long) asks the roll for the note menu: it is the
// same menu a right click opens, and a note gone by then opens nothing.
TEST (NoteMenu, AHeldNoteOpensTheSameMenuThroughTheRoll)
{
    MenuRoll roll;
    const int id = roll.b().addNote (60, 4.0, 2.0);
    // Sets by hand the target that a held press would leave in the gesture state, then calls the
    // hook, so the test does not depend on how long a hold lasts.
    roll.b().state().gesture.contextMenuTargetId = id;
    roll.context().hooks.showNoteContextMenu();
    ASSERT_EQ (roll.menusShown, 1);
    EXPECT_NE (find (itemsOf (roll.shown), "Delete 1 note"), nullptr);
    ASSERT_TRUE (roll.choose ("Delete 1 note"));
    EXPECT_TRUE (roll.notes().empty());

    roll.context().hooks.showNoteContextMenu(); // the target is gone now
    EXPECT_EQ (roll.menusShown, 1);
}

TEST (NoteMenu, CountsAndTicksFollowTheSelectionAndTheNote)
{
    MenuRoll roll;
    const int a = roll.b().addNote (60, 0.0, 1.0);
    const int b = roll.b().addNote (62, 1.0, 1.0);
    const int c = roll.b().addNote (64, 2.0, 1.0);
    roll.select ({ a, b, c });
    // Ghosting b alone is enough for the menu to offer "Unghost 3 notes", although a, the note the
    // menu is for, is not ghosted.
    roll.b().sequence().setNoteGhosted (b, true);
    roll.b().sequence().setNoteOutputChannel (a, 3);
    auto note = *roll.b().sequence().findNote (a);
    // Lies between two whole percentages on purpose. 0.755 has to tick "75%", which a test for
    // exact equality with 0.75 would miss.
    note.opacity = 0.755f;
    roll.b().sequence().replaceNote (a, note);
    // The edits above went straight to the sequence, so the roll is brought up to date by hand
    // before the menu is built from it.
    roll.context().model.syncNotes();

    // Builds the menu without a press, for note a. The counts come from the three selected notes,
    // while the ticks come from a alone: it is the one note with channel 3 and the changed
    // opacity.
    const auto items = itemsOf (pr::notemenu::build (roll.context(), pr::NoteMenuContext { a }));
    EXPECT_NE (find (items, "Delete 3 notes"), nullptr);
    EXPECT_NE (find (items, "Unghost 3 notes"), nullptr);
    EXPECT_TRUE (find (items, "75%")->ticked);
    EXPECT_TRUE (find (items, "Reset to Full")->enabled);
    EXPECT_TRUE (find (items, "Channel 3")->ticked);
    EXPECT_FALSE (find (items, "Auto")->ticked);
}

TEST (NoteMenu, PointerPlaceGivesTheCurveRangeAndTheLfo)
{
    MenuRoll roll;
    const int id = roll.b().addNote (60, 0.0, 4.0);
    // Point times are fractions of the note's length. Over 4 beats the points lie at beats 0, 2
    // and 3, and the LFO from 0.4 to 0.6 covers beats 1.6 to 2.4.
    roll.b().sequence().setPitchPoints (id, { { 0.0, 0.0 }, { 0.5, 2.0 }, { 0.75, 1.0 } });
    model::PitchLfo lfo;
    lfo.startTime = 0.4;
    lfo.endTime = 0.6;
    roll.b().sequence().addPitchLfo (id, lfo);
    roll.context().model.syncNotes();
    const auto x = [&] (double beat) { return roll.b().geometry().beatToX (beat); };

    const struct
    {
        // The beat of the pointer, then the values expected from workOut; -1 stands for no segment
        // or no LFO.
        double beat;
        int first, last, segmentFirst, lfo;
    } cases[] = {
        { 1.0, 0, 1, 0, -1 },  // inside the first segment
        { 2.0, 0, 1, 0, 0 },   // on the shared point: the earlier segment wins; inside the LFO
        { 3.5, 0, 2, -1, -1 }, // past the last point: the whole curve, no segment
    };
    for (const auto& k : cases)
    {
        // At beat 2.0 the fraction is 0.5, which is the end of segment 0 and the start of segment
        // 1. The expected range 0 to 1 fixes that tie.
        const auto m = pr::notemenu::workOut (roll.context(), id, x (k.beat), 0.0f);
        EXPECT_EQ (m.pointRangeFirst, k.first) << k.beat;
        EXPECT_EQ (m.pointRangeLast, k.last) << k.beat;
        EXPECT_EQ (m.segmentFirst, k.segmentFirst) << k.beat;
        EXPECT_EQ (m.lfoIndex, k.lfo) << k.beat;
        // Stays false even at beat 3.5, where the range spans the entire curve: this note has
        // pitch points of its own, unlike the plain note in the first test.
        EXPECT_FALSE (m.wholeNoteRange);
    }
    // An ID that no note has must give a context with nothing in it, not a range left over from
    // another note.
    const auto gone = pr::notemenu::workOut (roll.context(), 9999, x (1.0), 0.0f);
    EXPECT_EQ (gone.pointRangeFirst, -1);
    EXPECT_EQ (gone.lfoIndex, -1);
}

// "LFO..." opens the generator over the stretch of curve the right press was on, and "Edit
// LFO..." on the LFO the pointer was over, whatever the selection or the last LFO pressed.
TEST (NoteMenu, TheLfoItemsOpenTheGeneratorWhereThePressWas)
{
    MenuRoll roll;
    const int id = roll.b().addNote (60, 0.0, 4.0);
    // Over 4 beats the points 0 to 4 lie at beats 0, 1, 2, 2.4 and 4. They are unevenly spaced, so
    // a range worked out from the wrong place shows up as different indices.
    roll.b().sequence().setPitchPoints (id, { { 0.0, 0.0 }, { 0.25, 1.0 }, { 0.5, 0.0 }, { 0.6, 1.0 }, { 1.0, 0.0 } });
    model::PitchLfo earlier, later;
    // These times match points 1 and 2 exactly, so editing this LFO is expected to open over the
    // range 1 to 2.
    earlier.startTime = 0.25;
    earlier.endTime = 0.5;
    // In beats this LFO runs from 2.412 to 3.6. Its start is taken to point 3, and its end goes on
    // to point 4, so the expected range is 3 to 4.
    later.startTime = 0.603; // within 0.005 of point 3
    later.endTime = 0.9;     // no point near its end: the curve's last point
    roll.b().sequence().addPitchLfo (id, earlier);
    roll.b().sequence().addPitchLfo (id, later);
    const int plain = roll.b().addNote (72, 0.0, 2.0);
    roll.context().model.syncNotes();
    // A reference into the roll's state, so each check in the loop reads what the generator holds
    // at that moment.
    const auto& range = roll.b().state().curveEdit;
    const struct
    {
        // The note and beat of the press, the item to choose, and then the range expected. The
        // last value is the index of the LFO being edited, or -1 when a new one is made.
        int note;
        double beat;
        const char* item;
        int first, last, editing;
    } cases[] = {
        { id, 0.5, "LFO...  (Ctrl+L)", 0, 1, -1 },      // the first segment, outside both LFOs
        { id, 2.2, "LFO...  (Ctrl+L)", 2, 3, -1 },      // between points 2 and 3
        { id, 3.2, "Edit LFO...", 3, 4, 1 },            // inside the later LFO
        { id, 1.5, "Edit LFO...", 1, 2, 0 },            // inside the earlier one
        { plain, 1.0, "LFO...  (Ctrl+L)", 0, 1, -1 },   // no curve yet: the whole note
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.item) + " at beat " + juce::String (k.beat));
        // Both notes are selected and the one not pressed is made primary. A generator that took
        // its note from the selection would then open on the wrong one and fail the noteId check.
        roll.select ({ id, plain });
        roll.b().state().selection.primaryId = k.note == id ? plain : id; // another note is the current one
        const auto note = roll.b().note (k.note);
        ASSERT_TRUE (note.has_value());
        const auto at = roll.b().geometry();
        // Fills in the request that a right press would leave: the note and the pointer's place,
        // half a row below pitchToY for the note's pitch. Filling it directly puts the x exactly
        // on the beat of the case, with no rounding to whole pixels.
        roll.context().registries.folderStates.get<pr::NoteCommandsState>().pending
            = { true, k.note, at.beatToX (k.beat), at.pitchToY (note->noteNumber) + at.rowHeight() / 2.0f };
        ASSERT_TRUE (pr::notemenu::showPending (roll.context()));
        ASSERT_TRUE (roll.choose (k.item));
        ASSERT_TRUE (range.lfoRange.open);
        EXPECT_EQ (range.lfoRange.noteId, k.note);
        EXPECT_EQ (range.lfoRange.first, k.first);
        EXPECT_EQ (range.lfoRange.last, k.last);
        EXPECT_EQ (range.lfoDialogIndex, k.editing);
        // Closes the generator, so that finding it open in the next case proves that case opened
        // it.
        roll.b().typeKey ("Escape");
        ASSERT_FALSE (range.lfoRange.open);
    }
}

TEST (NoteMenu, SeveralSelectedNotesOpenTheMultiNoteMenu)
{
    MenuRoll roll;
    const int a = roll.b().addNote (60, 0.0, 1.0);
    const int b = roll.b().addNote (64, 2.0, 1.0);
    // Unselected, but inside the box around the selection, which spans beats 0 to 3 and pitches 60
    // to 64.
    const int inside = roll.b().addNote (62, 1.0, 0.5);
    roll.select ({ a, b });
    // The selection's menu opens during the press, unlike a single note's menu, which waits for
    // the release. The release after it must not add a second one.
    roll.b().pressOnNote (1.25, 62, juce::ModifierKeys::rightButtonModifier);
    ASSERT_EQ (roll.menusShown, 1) << "a note inside the selection's box opens the selection's menu";
    roll.b().release();
    EXPECT_EQ (roll.menusShown, 1);
    const auto items = itemsOf (roll.shown);
    EXPECT_NE (find (items, "Delete 2 notes"), nullptr);
    // The command acts on the two selected notes, not on the note under the pointer, which has to
    // survive.
    ASSERT_TRUE (roll.choose ("Delete 2 notes"));
    EXPECT_FALSE (roll.b().note (a).has_value());
    EXPECT_FALSE (roll.b().note (b).has_value());
    EXPECT_TRUE (roll.b().note (inside).has_value());
    // Notes put in through the bench leave no undo step of their own, so 1 means that both
    // deletions share a single step.
    EXPECT_EQ (roll.b().undoDepth(), 1);
}

TEST (NoteMenu, GhostedNoteOpensTheGhostMenu)
{
    MenuRoll roll;
    const int keep = roll.b().addNote (60, 0.0, 1.0);
    const int ghost = roll.b().addNote (62, 0.0, 1.0);
    roll.b().sequence().setNoteGhosted (ghost, true);
    roll.context().model.syncNotes();
    // A ghosted note answers at the press, so the menu is checked with the button still down; it
    // is short enough for its full size to be pinned.
    roll.b().pressOnNote (0.5, 62, juce::ModifierKeys::rightButtonModifier);
    ASSERT_EQ (roll.menusShown, 1);
    EXPECT_EQ (itemsOf (roll.shown).size(), 2u);
    ASSERT_TRUE (roll.choose ("Delete Note"));
    EXPECT_FALSE (roll.b().note (ghost).has_value());
    EXPECT_TRUE (roll.b().note (keep).has_value());
    EXPECT_EQ (roll.b().undoDepth(), 1);
}

// Under a pitch LFO the wobble is drawn over the plain curve; a right press near that plain curve,
// off the wobble, is a press on the note: its menu, not the empty grid's eraser.
TEST (NoteMenu, ARightPressNearTheCurveUnderAPitchLfoOpensThatNotesMenu)
{
    MenuRoll roll;
    // The note is built complete, curve and LFO included, before it goes into the sequence. Its
    // curve climbs 6 semitones to the middle of the note at beat 4 and falls back; the LFO covers
    // beats 3 to 5.
    model::NoteData n;
    n.noteNumber = 60;
    n.startBeat = 2.0;
    n.lengthBeats = 4.0;
    n.pitchPoints = { { 0.0, 0.0 }, { 0.5, 6.0 }, { 1.0, 0.0 } };
    model::PitchLfo lfo;
    lfo.startTime = 0.25;
    lfo.endTime = 0.75;
    lfo.startPitch = 1.0;
    lfo.endPitch = 1.0;
    lfo.depth = 1.0;
    // Writes the wobble by hand: nine points, 0.0625 of the note apart, from 0.25 to 0.75. The
    // pitch alternates between 2.0 for even k and 0.0 for odd k.
    for (int k = 0; k <= 8; ++k)
        lfo.generatedPoints.push_back ({ 0.25 + 0.5 * k / 8.0, 1.0 + (k % 2 == 0 ? 1.0 : -1.0) });
    n.pitchLfos = { lfo };
    const int id = roll.b().sequence().addNote (n);
    roll.context().model.syncNotes();

    // A spot beside the plain curve, off the note itself and off the LFO's band, that still lies
    // within reach of the curve under the LFO; between the pitch points, well away from them.
    const auto from = roll.b().pointAt (3.0, 60.0), to = roll.b().pointAt (3.6, 70.0);
    // Searched for pixel by pixel instead of being written down, so the test does not depend on
    // exact pixel sizes or hit distances. The part searched, beats 3.0 to 3.6, lies between the
    // first pitch point and the peak.
    std::optional<juce::Point<int>> beside;
    // Screen y grows downwards, so the higher pitch in "to" is the top edge. The break below
    // leaves just the inner loop; the check on beside ends this one.
    for (int y = to.y; y <= from.y && ! beside; ++y)
        for (int x = from.x; x <= to.x; ++x)
            if (pr::hits::noteIdAt (roll.context(), (float) x, (float) y) < 0
                && ! pr::hits::lfoBandAt (roll.context(), (float) x, (float) y).isValid() // the LFO's own menu
                && pr::hits::lfoSegmentAt (roll.context(), (float) x, (float) y).noteId == id)
            {
                beside = juce::Point<int> (x, y);
                break;
            }
    // Stops here if no pixel meets all three conditions, since the presses below read the value.
    ASSERT_TRUE (beside.has_value());

    roll.b().pressAt (*beside, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (roll.b().state().selection.notes.contains (id));
    roll.b().release();
    ASSERT_EQ (roll.menusShown, 1);
    EXPECT_NE (find (itemsOf (roll.shown), "Delete 1 note"), nullptr);

    // A ghosted note's curve is not taken this way: its own ghost menu answers on the note itself.
    roll.b().sequence().setNoteGhosted (id, true);
    roll.context().model.syncNotes();
    // Keeps the second press at the same spot from being taken as the second half of a double
    // click.
    roll.b().waitPastDoubleClick();
    roll.b().pressAt (*beside, juce::ModifierKeys::rightButtonModifier);
    roll.b().release();
    // The count stays at 1 through a full press and release, so the curve of a ghosted note opened
    // no menu.
    EXPECT_EQ (roll.menusShown, 1);
}

TEST (NoteMenu, AnswerForADeletedNoteOrAGoneRollDoesNothing)
{
    MenuRoll roll;
    const int id = roll.b().addNote (60, 4.0, 1.0); // clear of the EXPRESSION box in the bar's corner
    roll.rightClickNote (4.5, 60);
    ASSERT_TRUE (roll.answer);
    // The note goes while its menu is still unanswered. Clearing the selection as well leaves the
    // commands nothing else to act on, so any effect would have to come from the old ID.
    roll.b().sequence().removeNote (id);
    roll.context().model.syncNotes();
    roll.b().state().selection.notes.clear();
    const int depth = roll.b().undoDepth();
    // Takes one item of several kinds: ghosting, pitch, opacity, copying and channel. The last, 0,
    // is what a popup menu reports when it is dismissed without a choice.
    for (const int item : { (int) pr::notemenu::ghost, (int) pr::notemenu::copyPitch, (int) pr::notemenu::opacity50,
                            (int) pr::notemenu::duplicate, (int) pr::notemenu::channelAuto + 3, 0 })
        roll.answer (item);
    EXPECT_EQ (roll.b().undoDepth(), depth);
    EXPECT_EQ (roll.b().sequence().noteCount(), 0);
    // A negative value means that no pitch has been copied; Copy Pitch on the missing note must
    // leave it that way.
    EXPECT_LT (roll.context().registries.folderStates.get<pr::NoteCommandsState>().copiedPitch, 0.0);

    roll.b().addNote (61, 4.0, 1.0);
    roll.rightClickNote (4.5, 61);
    auto late = roll.answer;
    // Destroys the roll while its callback is still held. The callback has to find that out by
    // itself, because nothing tells it; touching the old context here would be a use after free.
    roll.bench.reset();
    late (pr::notemenu::deleteNotes); // the roll is gone: nothing runs
}

/** A command over a set of selections: one undo step, undo restores, redo gives the same notes. */
TEST (NoteCommands, EachCommandIsOneUndoStepOverEverySelection)
{
    using namespace pr::notemenu;
    const int commands[] = { deleteNotes, ghost, opacity50, channelAuto + 3, duplicate, duplicateLinked, cut,
                             convertToMidi, alignNoteOn };
    // With "none" the command falls back on the note in the menu context, b. With "linked" note a
    // also has a group member outside the selection, so linked edits go through undo and redo too.
    enum Selection { none, one, many, linked };
    for (const int command : commands)
        for (const auto selection : { none, one, many, linked })
        {
            // A new roll for each pair of command and selection, 36 in all, so the undo depth
            // starts from 0 and no earlier command leaves anything behind.
            MenuRoll roll;
            auto& seq = roll.b().sequence();
            const int a = roll.b().addNote (60, 0.0, 1.0);
            const int b = roll.b().addNote (62, 1.0, 1.0);
            const int c = roll.b().addNote (64, 2.0, 1.0);
            // Gives one note a curve, so that converting to MIDI has something to split.
            seq.setPitchPoints (b, { { 0.0, 0.0 }, { 1.0, 2.0 } });
            if (selection == linked)
            {
                // The group must exist before the note is copied: the copy takes the group ID
                // along, and that is what links the two.
                seq.ensureGroupId (a);
                auto copy = *seq.findNote (a);
                copy.startBeat = 4.0;
                seq.addNote (copy);
            }
            roll.context().model.syncNotes();
            if (selection == one)
                roll.select ({ b });
            else if (selection == many || selection == linked)
                roll.select ({ a, b, c });
            const auto before = roll.notes();
            pr::notecommands::run (roll.context(), pr::NoteMenuContext { b }, command);
            const auto after = roll.notes();
            SCOPED_TRACE (juce::String (command) + " selection " + juce::String ((int) selection));
            // Some pairs may change nothing, and those must not leave an empty undo step. The
            // expected depth therefore follows from whether the notes differ.
            EXPECT_EQ (roll.b().undoDepth(), sameNotes (before, after) ? 0 : 1);
            // With an undo depth of 0 there is nothing to undo or redo, and both comparisons still
            // hold because before and after are equal.
            roll.b().typeKey ("Ctrl+Z");
            EXPECT_TRUE (sameNotes (roll.notes(), before));
            roll.b().typeKey ("Ctrl+Shift+Z");
            EXPECT_TRUE (sameNotes (roll.notes(), after));
        }
}

TEST (NoteCommands, DuplicatePlacesCopiesAfterTheNotes)
{
    MenuRoll roll;
    const int a = roll.b().addNote (60, 2.0, 1.0);
    const int b = roll.b().addNote (62, 4.0, 1.0);
    roll.select ({ a, b });
    // The pair spans beats 2 to 5, which is 3 beats. Both copies move by that span, so 2 becomes 5
    // and 4 becomes 7, and the gap between them is kept.
    pr::notecommands::run (roll.context(), pr::NoteMenuContext { a }, pr::notemenu::duplicate);
    std::vector<double> starts;
    for (const auto& n : roll.notes())
        if (n.id != a && n.id != b)
        {
            starts.push_back (n.startBeat);
            // Group 0 means unlinked: a plain duplicate must not tie its copy to the source.
            EXPECT_EQ (n.groupId, 0);
        }
    EXPECT_EQ (starts, (std::vector<double> { 5.0, 7.0 }));
    // The copies replace the sources as the selection, so the next command acts on them.
    EXPECT_EQ (roll.b().state().selection.notes.size(), 2u);
    EXPECT_FALSE (roll.b().state().selection.notes.contains (a));

    // With a range drawn on the ruler the copies go to its start, and the items say so; a range
    // of no length is no range.
    auto& marks = roll.b().state().marks;
    marks.selectionActive = true;
    marks.selectionStart = marks.selectionEnd = 20.0;
    EXPECT_FALSE (pr::notecommands::rulerRange (roll.context()).has_value());
    marks.selectionEnd = 24.0;
    // The earlier duplicate left its copies selected, so the sources are selected again.
    roll.select ({ a, b });
    const auto menu = pr::notemenu::build (roll.context(), pr::NoteMenuContext { a });
    const auto items = itemsOf (menu);
    EXPECT_NE (find (items, "Duplicate to Ruler Selection"), nullptr);
    EXPECT_NE (find (items, "Duplicate to Ruler Selection  (Smart-Linked)"), nullptr);
    pr::notecommands::run (roll.context(), pr::NoteMenuContext { a }, pr::notemenu::duplicate);
    // Reads the new copies from the selection, because the sequence now also holds those of the
    // first duplicate. The order of the selection says nothing about beats, hence the sort. The
    // earliest copy lands on 20 and the other keeps its 2 beats of distance, at 22.
    starts.clear();
    for (const int id : roll.b().state().selection.notes)
        starts.push_back (roll.b().note (id)->startBeat);
    std::sort (starts.begin(), starts.end());
    EXPECT_EQ (starts, (std::vector<double> { 20.0, 22.0 }));
    // Switches the range off again so that it plays no part in the linked duplicate below.
    marks.selectionActive = false;

    // Linked: the source gets a group and its copy shares it.
    roll.select ({ a });
    pr::notecommands::run (roll.context(), pr::NoteMenuContext { a }, pr::notemenu::duplicateLinked);
    const int copy = roll.b().state().selection.primaryId;
    // Checked before the comparison, since two unlinked notes would also have equal groups, both
    // 0.
    ASSERT_GT (roll.b().note (a)->groupId, 0);
    EXPECT_EQ (roll.b().note (copy)->groupId, roll.b().note (a)->groupId);
}

TEST (NoteCommands, BadInputChangesNothingOrStaysInRange)
{
    MenuRoll roll;
    const int empty = roll.b().addNote (60, 3.0, 0.0);
    // Writes the zero length a second time through replaceNote, so the note does not depend on how
    // addNote treats a length of 0.
    auto note = *roll.b().sequence().findNote (empty);
    note.lengthBeats = 0.0;
    roll.b().sequence().replaceNote (empty, note);
    roll.context().model.syncNotes();
    roll.select ({});
    const int depth = roll.b().undoDepth();
    pr::notecommands::run (roll.context(), pr::NoteMenuContext { empty }, pr::notemenu::duplicate);
    // The check applies if the sequence kept the zero length; a sequence that stores a longer note
    // has no empty span to test.
    if (roll.b().note (empty)->lengthBeats <= 0.0)
    {
        EXPECT_EQ (roll.b().undoDepth(), depth) << "notes spanning no time are not copied";
    }
    // Runs without a target note: two pastes with nothing copied in this roll, then a number that
    // belongs to no command. None of them may add an undo step.
    pr::notecommands::run (roll.context(), pr::NoteMenuContext { -1 }, pr::notemenu::paste);
    pr::notecommands::run (roll.context(), pr::NoteMenuContext { -1 }, pr::notemenu::pastePitch);
    pr::notecommands::run (roll.context(), pr::NoteMenuContext { -1 }, 12345);
    EXPECT_EQ (roll.b().undoDepth(), depth);

    // A start a million beats out tests that duplicating and converting still work with very large
    // times.
    const int far = roll.b().addNote (60, 1.0e6, 1.0);
    roll.b().sequence().setPitchPoints (far, { { 0.0, 0.0 }, { 1.0, 2.0 } });
    roll.context().model.syncNotes();
    roll.select ({ far });
    pr::notecommands::run (roll.context(), pr::NoteMenuContext { far }, pr::notemenu::duplicate);
    // The three are the empty note, the far note and its copy. A copy of the empty note would make
    // four.
    EXPECT_EQ (roll.b().sequence().noteCount(), 3);
    pr::notecommands::run (roll.context(), pr::NoteMenuContext { far }, pr::notemenu::convertToMidi);
    for (const auto& n : roll.notes())
        EXPECT_TRUE (n.noteNumber >= 0 && n.noteNumber <= 127);
}

TEST (NoteCommands, PastePitchMovesPlainNotesAndFlattensBentOnes)
{
    MenuRoll roll;
    const int source = roll.b().addNote (61, 0.0, 1.0);
    // A flat curve 0.4 above note 61, so the pitch that is copied lies between two semitones.
    roll.b().sequence().setPitchPoints (source, { { 0.0, 0.4 }, { 1.0, 0.4 } });
    const int plain = roll.b().addNote (50, 2.0, 1.0);
    const int bent = roll.b().addNote (60, 4.0, 1.0);
    roll.b().sequence().setPitchPoints (bent, { { 0.0, 0.0 }, { 0.5, 3.0 }, { 1.0, -1.0 } });
    roll.context().model.syncNotes();
    roll.select ({});
    // With nothing selected, the pitch comes from the note in the context: 61 + 0.4 = 61.4.
    pr::notecommands::run (roll.context(), pr::NoteMenuContext { source }, pr::notemenu::copyPitch);
    EXPECT_NEAR (roll.context().registries.folderStates.get<pr::NoteCommandsState>().copiedPitch, 61.4, 1e-9);
    roll.select ({ plain, bent });
    pr::notecommands::run (roll.context(), pr::NoteMenuContext { plain }, pr::notemenu::pastePitch);
    // A plain note has just its note number to carry the pitch, so 61.4 becomes 61 here.
    EXPECT_EQ (roll.b().note (plain)->noteNumber, 61);
    const auto flattened = *roll.b().note (bent);
    // The bent note reaches the pitch through its curve: 61.4 - 60 = 1.4, written to each point,
    // so the old bend is gone.
    for (const auto& p : flattened.pitchPoints)
        EXPECT_NEAR (p.pitch, 1.4, 1e-9);
    // Both notes were changed in one step, and copying the pitch added none.
    EXPECT_EQ (roll.b().undoDepth(), 1);
}

TEST (NoteCommands, ConvertToStandardMidiFollowsTheCurveBySemitones)
{
    MenuRoll roll;
    const int id = roll.b().addNote (60, 0.0, 1.0);
    // The curve rises from 60 to 62 over one beat, so it passes three semitones and is expected to
    // give three notes, in rising order.
    roll.b().sequence().setPitchPoints (id, { { 0.0, 0.0 }, { 1.0, 2.0 } });
    roll.context().model.syncNotes();
    roll.select ({ id });
    pr::notecommands::run (roll.context(), pr::NoteMenuContext { id }, pr::notemenu::convertToMidi);
    const auto notes = roll.notes();
    ASSERT_EQ (notes.size(), 3u);
    for (size_t k = 0; k < notes.size(); ++k)
    {
        EXPECT_EQ (notes[k].noteNumber, 60 + (int) k);
        EXPECT_TRUE (notes[k].pitchPoints.empty());
        // Divides the start by the sample spacing. A start of 0.25 gives 5, a whole number, while
        // 0.26 would give 5.2 and fail. The small tolerance covers floating-point error.
        const double steps = notes[k].startBeat / 0.05;
        EXPECT_NEAR (steps, std::round (steps), 1e-9) << "each piece starts on a 0.05-beat sample";
    }
    EXPECT_EQ (roll.b().state().selection.notes.size(), 3u);
}

TEST (NoteCommands, RemoveDuplicatesSaysWhatItDid)
{
    MenuRoll roll;
    // This note and the next are equal in pitch, start and length; the third differs and must
    // remain.
    const int a = roll.b().addNote (60, 0.0, 1.0);
    roll.b().addNote (60, 0.0, 1.0);
    roll.b().addNote (64, 2.0, 1.0);
    roll.select ({ a });
    pr::notecommands::run (roll.context(), pr::NoteMenuContext { a }, pr::notemenu::removeDuplicates);
    EXPECT_EQ (roll.b().sequence().noteCount(), 2);
    EXPECT_EQ (roll.b().toast(), "Removed 1 duplicate note");
    // A second run finds nothing. It still answers with a toast, but must not add an undo step, so
    // the depth below stays at 1.
    pr::notecommands::run (roll.context(), pr::NoteMenuContext { a }, pr::notemenu::removeDuplicates);
    EXPECT_EQ (roll.b().toast(), "No duplicates to remove");
    EXPECT_EQ (roll.b().undoDepth(), 1);
}
} // namespace notemenutest

namespace notemenutest
{
TEST (NoteCommands, SoloTogglesTheNotesSetAndTheProcessorsCount)
{
    // Uses a bench directly, since the commands are run by hand and no menu is read. The
    // processor's solo count has to agree with the flags on the notes, so both are checked after
    // each change.
    RollBench bench (RollBench::Options { 1000, 600, 1.0f, true });
    const auto& c = bench.roll().context();
    const int a = bench.addNote (60, 0.0, 1.0);
    const int b = bench.addNote (62, 1.0, 1.0);
    const int alone = bench.addNote (64, 2.0, 1.0);
    auto& selection = bench.state().selection.notes;
    selection.insert (a);
    selection.insert (b);
    EXPECT_EQ (pr::notecommands::soloLabel (c, a), "Solo 2 notes");
    EXPECT_EQ (pr::notecommands::soloLabel (c, alone), "Solo Note") << "a note outside the selection solos alone";

    pr::notecommands::run (c, pr::NoteMenuContext { a }, pr::notemenu::solo);
    EXPECT_TRUE (bench.note (a)->solo && bench.note (b)->solo);
    EXPECT_FALSE (bench.note (alone)->solo);
    EXPECT_EQ (bench.processor()->getSoloCount(), 2);
    EXPECT_EQ (bench.toast(), "Solo 2 notes: every other note is muted. Right-click to unsolo.");
    EXPECT_EQ (pr::notecommands::soloLabel (c, a), "Unsolo 2 notes");

    // The same command switches solo off again once the notes have it, as the changed label
    // announced.
    pr::notecommands::run (c, pr::NoteMenuContext { a }, pr::notemenu::solo);
    EXPECT_FALSE (bench.note (a)->solo || bench.note (b)->solo);
    EXPECT_EQ (bench.processor()->getSoloCount(), 0);
    EXPECT_EQ (bench.toast(), "Solo off");

    // Without a selection the command takes the note from the context.
    selection.clear();
    pr::notecommands::run (c, pr::NoteMenuContext { alone }, pr::notemenu::solo);
    EXPECT_TRUE (bench.note (alone)->solo);
    EXPECT_EQ (bench.processor()->getSoloCount(), 1);
}
TEST (NoteCommands, AChannelSaysWhenItWaitsForTheMultiChannelOutput)
{
    RollBench bench (RollBench::Options { 1000, 600, 1.0f, true });
    const auto& c = bench.roll().context();
    const int a = bench.addNote (60, 0.0, 1.0);
    // A reference to the processor's live setting, so storing to it here is what the command sees
    // when it runs.
    auto& multiChannel = bench.processor()->processorSettings().multiChannelOut;
    multiChannel.store (false);
    // Channel items are numbered upwards from channelAuto: adding 3 means channel 3, and adding
    // nothing means Auto, stored as 0.
    pr::notecommands::run (c, pr::NoteMenuContext { a }, pr::notemenu::channelAuto + 3);
    EXPECT_EQ (bench.note (a)->outputChannel, 3);
    EXPECT_EQ (bench.toast(), "Channel 3 set  -  it plays once Multi-channel is on (click the MPE pill in the header)");
    // Brings the place of the next press into view; a press and release on the empty grid then
    // draws a note there.
    bench.showAround (0.0, 62.0);
    bench.pressOnGrid (6.0, 65.0);
    bench.release();
    const auto drawn = bench.sequence().copyNotes();
    ASSERT_EQ (drawn.size(), 2u);
    EXPECT_EQ (drawn.back().outputChannel, 3) << "the next note drawn takes the channel";

    // Empties the toast left by channel 3, so that an empty text below proves the next commands
    // said nothing.
    bench.roll().showToast ({}, 1);
    pr::notecommands::run (c, pr::NoteMenuContext { a }, pr::notemenu::channelAuto);
    EXPECT_EQ (bench.note (a)->outputChannel, 0);
    EXPECT_TRUE (bench.toast().isEmpty()) << "Auto needs no such word";
    multiChannel.store (true);
    pr::notecommands::run (c, pr::NoteMenuContext { a }, pr::notemenu::channelAuto + 5);
    EXPECT_TRUE (bench.toast().isEmpty());
}

TEST (NoteMenu, FollowNoteIsOfferedOnlyWhileRightClickFollowIsOn)
{
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    // The preferences are one object shared by the whole process. The old value is put back at the
    // end, and the checks in between are EXPECTs, so a failing one still reaches that line.
    const bool before = prefs.cameraRightClickFollow;
    MenuRoll roll;
    roll.b().showAround (2.0, 60.0);
    roll.b().addNote (60, 4.0, 1.0);
    prefs.cameraRightClickFollow = false;
    roll.rightClickNote (4.5, 60.0);
    EXPECT_EQ (find (itemsOf (roll.shown), "Follow Note"), nullptr);
    // Changed with the roll already open, so the menu has to read the preference each time it is
    // built.
    prefs.cameraRightClickFollow = true;
    roll.rightClickNote (4.5, 60.0);
    EXPECT_NE (find (itemsOf (roll.shown), "Follow Note"), nullptr);
    prefs.cameraRightClickFollow = before;
    // Saved after the old value is back, so that the stored preferences hold it too.
    prefs.save();
}

} // namespace notemenutest

namespace notemenutest
{
TEST (NoteMenu, TheKeyLettersOfJoinChopAndUnisonFollowTheirRebinding)
{
    auto& keys = glimmerkey::prefs::ShortcutRegistry::instance();
    // The registry is shared by the whole process, so bindings left by something else are cleared
    // first, and this test's own are cleared before its checks.
    keys.resetForTesting();
    MenuRoll roll;
    const int a = roll.b().addNote (60, 0.0, 1.0);
    roll.b().sequence().setPitchPoints (a, { { 0.0, 0.0 }, { 1.0, 1.0 } });
    roll.context().model.syncNotes();
    roll.select ({ a });
    auto& points = roll.b().state().selection.points;
    // Both points of the curve are selected, which gives the menu points to join.
    points.insert (a, 0);
    points.insert (a, 1);
    // Builds the menu afresh on each call and keeps copies of its texts, so the two lists can be
    // compared after the bindings have changed.
    const auto menuTexts = [&] {
        juce::StringArray texts;
        for (const auto& i : itemsOf (pr::notemenu::build (roll.context(), pr::NoteMenuContext { a })))
            texts.add (i.text);
        return texts;
    };
    const auto before = menuTexts();
    keys.rebind (keys.actionForId ("quickJoin"), 'y', 0);
    // Rebound in the same way as the other two, yet its menu text is expected to read "Ctrl+O":
    // for this command the menu puts Ctrl in front of the letter.
    keys.rebind (keys.actionForId ("chop"), 'o', 0);
    keys.rebind (keys.actionForId ("unison"), 'w', 0);
    const auto after = menuTexts();
    keys.resetForTesting();
    EXPECT_TRUE (after.contains ("Join Points  (Y)")) << after.joinIntoString (" | ");
    EXPECT_TRUE (after.contains ("Chop...  (Ctrl+O)"));
    EXPECT_TRUE (after.contains ("Detuned Unison...  (W)"));
    // Shows that the letter came from the rebinding and was not in the menu from the start.
    EXPECT_FALSE (before.contains ("Join Points  (Y)"));
}
} // namespace notemenutest
