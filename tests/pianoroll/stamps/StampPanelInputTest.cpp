/*
 * Drives the Stamp tool's panel with simulated presses, drags, wheel steps and keys, then reads
 * back the stamp state, notices, cursors, MIDI and painted pixels. A typical check looks up a
 * panel item in the current layout, presses its centre, releases, and inspects what changed; other
 * checks write the state directly and then tick, render or move the pointer so that the roll
 * reacts. Positions depend on the tab, the collapsed flag and the scale, so they are looked up
 * after the change they must reflect. Preferences and the pattern library are shared by the whole
 * process, so the fixture and the pattern tests put them back when they finish.
 */
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/ComputerKeyboardNotes.h"
#include "pianoroll/core/PanelHostArea.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/stamps/CustomChordEditor.h"
#include "pianoroll/stamps/StampAudition.h"
#include "pianoroll/stamps/PatternChoice.h"
#include "pianoroll/stamps/StampChordChoice.h"
#include "pianoroll/stamps/StampChordOffer.h"
#include "pianoroll/stamps/StampLibrary.h"
#include "pianoroll/stamps/StampPanelPress.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "support/ReviewPicture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
using PanelKind = pr::StampPanelItem::Kind;

namespace
{
/** A roll with the Stamp tool whose settings go to a folder of its own. */
struct StampPanelRoll
{
    // Declared before the bench, so it is built first and destroyed last. The folder therefore
    // still exists while the destructor body runs and while the bench is torn down.
    glimmerkey::test::TempFolder folder;
    RollBench bench;

    // The size is the roll's own width and height. Tests that depend on free space, such as the
    // hint strip one, pass other sizes.
    explicit StampPanelRoll (int width = 1400, int height = 800) : bench (RollBench::Options { width, height })
    {
        glimmerkey::platform::AppFolders::overrideRootForTesting (folder.get());
        bench.state().tool.tool = pr::toolStamp;
        bench.showAround (4.0, 62.0);
        bench.moveTo (4.0, 62.0);
    }
    // The preferences object outlives the fixture, so a key or a collapsed panel left by one test
    // would show up in the next. An empty key stands for the default, Shift+Space. This body runs
    // before the members are destroyed, so the override is lifted while the folder is still there.
    ~StampPanelRoll()
    {
        glimmerkey::prefs::Preferences::instance().stampAuditionKey = {};
        glimmerkey::prefs::Preferences::instance().stampPanelCollapsed = false;
        glimmerkey::platform::AppFolders::overrideRootForTesting ({});
    }

    // Hands out the live state, so a test can switch an option or a tab without pressing its
    // button. Nothing reacts to such a write until the next tick, move, render or panel lookup.
    pr::StampState& stamp() { return pr::stampStateOf (bench.roll().context()); }
    const pr::RollContext& context() { return bench.roll().context(); }
    // Empty means that the default key is in use, so an empty result also proves that a refused or
    // cancelled key was not stored.
    juce::String storedKey() { return glimmerkey::prefs::Preferences::instance().stampAuditionKey; }
    const pr::RollNotice& warning() { return bench.state().panels.warning; }

    // Asks for the panel anew on each call, so the answer follows the current tab and options. The
    // value tells items of one kind apart: tab 1 is Patterns, for example. An item that is not in
    // the panel gives (-1, -1), which a test can compare against, but pressing there would miss
    // the panel. Only the point is returned because the item belongs to the local panel.
    juce::Point<int> centreOf (PanelKind kind, int value = 0)
    {
        const auto panel = pr::currentStampPanel (context());
        const auto* item = panel.find (kind, value);
        return item != nullptr ? item->bounds.getCentre().toInt() : juce::Point<int> (-1, -1);
    }
    // A full click, press and release, puts the key chip into capture. The next key typed is then
    // offered as the audition key instead of doing its usual job.
    void startCapture()
    {
        bench.pressAt (centreOf (PanelKind::auditionKey));
        bench.release();
    }
};
} // namespace

TEST (StampPanelInput, TheAuditionKeyChipRefusesKeysThatKeepTheirJobs)
{
    struct Case
    {
        // The key is written as typeKey reads it. The reason is only the first sentence of the
        // notice, since the ending is the same for each case and is added in the check.
        const char* key;
        const char* reason;
    };
    const Case cases[] = {
        { "Return", "That key edits the roll everywhere." },
        { "Backspace", "That key edits the roll everywhere." },
        { "Tab", "That key edits the roll everywhere." },
        { "Delete", "That key edits the roll everywhere." },
        { "Left", "The arrows move notes (and a chord build's note)." },
        { "Space", "Space on its own is play / stop." },
        { "Ctrl+K", "Ctrl shortcuts (undo, copy...) stay as they are." },
    };
    // A new roll for each key, so the capture flag and the notice cannot be left over from the
    // case before.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        StampPanelRoll roll;
        roll.startCapture();
        ASSERT_TRUE (roll.stamp().auditionKeyCapture);
        // True means that the roll took the key. A refused key is still used up, so Delete or
        // Space does not also do its normal job during capture.
        EXPECT_TRUE (roll.bench.typeKey (c.key));
        EXPECT_EQ (roll.warning().title, juce::String ("Pick another key"));
        // For "Space" the whole text is "Space on its own is play / stop. Esc keeps Shift+Space."
        // The ending names Shift+Space because no other key has been stored in this roll.
        EXPECT_EQ (roll.warning().detail, juce::String (c.reason) + " Esc keeps Shift+Space.");
        EXPECT_TRUE (roll.stamp().auditionKeyCapture) << "the chip waits for another key";
        EXPECT_TRUE (roll.storedKey().isEmpty());
    }
}

TEST (StampPanelInput, TheAuditionKeyChipStoresAKeyAndSaysWhatItShadows)
{
    // One roll serves the whole test, so every step starts from the key the step before it left
    // behind. The order matters for the default and Reset checks further down.
    StampPanelRoll roll;
    const auto& shortcuts = glimmerkey::prefs::ShortcutRegistry::instance();

    // Escape gives up and keeps the key.
    roll.startCapture();
    roll.bench.typeKey ("Escape");
    EXPECT_FALSE (roll.stamp().auditionKeyCapture);
    EXPECT_TRUE (roll.storedKey().isEmpty());

    // A key that no action uses.
    roll.startCapture();
    roll.bench.typeKey ("F7");
    EXPECT_FALSE (roll.stamp().auditionKeyCapture);
    // The key is stored as JUCE's own text for it, so the expected value is built the same way
    // rather than written out.
    EXPECT_EQ (roll.storedKey(), juce::KeyPress (juce::KeyPress::F7Key).getTextDescription());
    EXPECT_EQ (roll.warning().title, juce::String ("Audition key: F7"));
    EXPECT_EQ (roll.warning().detail, juce::String ("Hold it with the Stamp tool to hear the chord."));

    // The Pencil's letter: the Stamp now auditions with it instead.
    const auto pencil = shortcuts.keyLetter (glimmerkey::prefs::asInt (glimmerkey::prefs::ShortcutAction::toolPencil));
    // Without a letter there would be nothing to type and the checks below would fail for the
    // wrong reason.
    ASSERT_TRUE (pencil.isNotEmpty());
    roll.startCapture();
    roll.bench.typeKey (pencil);
    EXPECT_EQ (roll.warning().title, "Audition key: " + pencil.toUpperCase());
    EXPECT_TRUE (roll.warning().detail.startsWith ("In Stamp it now auditions instead of "));
    EXPECT_TRUE (roll.warning().detail.contains (shortcuts.bindingName (glimmerkey::prefs::asInt (glimmerkey::prefs::ShortcutAction::toolPencil))));
    EXPECT_TRUE (roll.warning().detail.endsWith (" (the rest of the time it works as before)."));

    // Shift+Space is the default: stored as no key at all, and Reset shows no more.
    roll.startCapture();
    // The Pencil's letter is stored at this point, so an empty value afterwards shows that
    // choosing the default clears the old key, not merely that nothing was written.
    roll.bench.typeKey ("Shift+Space");
    EXPECT_TRUE (roll.storedKey().isEmpty());
    // The point (-1, -1) is what centreOf gives for an item the panel does not hold.
    EXPECT_EQ (roll.centreOf (PanelKind::auditionReset), juce::Point<int> (-1, -1));

    // With the computer keyboard playing notes, a key of its rows shadows a note too.
    roll.bench.state().audition.keyboardMidiOn = true;
    // Takes the first key of the first row from the table the roll itself uses. The cast makes the
    // character a JUCE one, so that it becomes text and not a number.
    const juce::String noteKey = juce::String::charToString ((juce::juce_wchar) pr::computerKeyRow (0, false)[0]);
    roll.startCapture();
    roll.bench.typeKey (noteKey);
    EXPECT_TRUE (roll.warning().detail.contains ("a Keyboard MIDI note")) << roll.warning().detail;

    // Reset brings the default back and says so.
    roll.bench.pressAt (roll.centreOf (PanelKind::auditionReset));
    roll.bench.release();
    EXPECT_TRUE (roll.storedKey().isEmpty());
    EXPECT_EQ (roll.warning().title, juce::String ("Audition key: Shift+Space"));
    EXPECT_EQ (roll.warning().detail, juce::String ("Back to the default."));
}

TEST (StampPanelInput, ThePointerShowsWhatAPressOnThePanelWouldDo)
{
    StampPanelRoll roll;
    // The move has to come first: the cursor is worked out from where the pointer is, so reading
    // it alone would give the answer for the previous place.
    const auto cursorOver = [&roll] (juce::Point<int> p) {
        roll.bench.moveToPoint (p);
        return roll.bench.roll().getMouseCursor();
    };
    using C = juce::MouseCursor;
    const auto panel = pr::currentStampPanel (roll.context()).bounds;
    EXPECT_EQ (cursorOver (roll.centreOf (PanelKind::chord, 0)), glimmerkey::pianoroll::RollCursors::sharedHand());
    EXPECT_EQ (cursorOver (roll.centreOf (PanelKind::tab, 1)), glimmerkey::pianoroll::RollCursors::sharedHand());
    // A point 40 to the right of and 6 below the panel's corner lies in the header strip, clear of
    // its buttons. The drag test further down grips the card at the same spot.
    EXPECT_EQ (cursorOver ({ (int) panel.getX() + 40, (int) panel.getY() + 6 }), C (C::DraggingHandCursor)) << "the header drags";

    roll.stamp().arpOn = true;
    EXPECT_EQ (cursorOver (roll.centreOf (PanelKind::gate)), C (C::LeftRightResizeCursor));

    // Off the panel the grid's own cursors come back: the Stamp's own to place, the note cursor on a note.
    roll.bench.addNote (55, 5.0, 2.0);
    // The tool cursors are kept per roll in its registries, unlike the shared hand above, so the
    // expected one must come from this roll.
    auto& cursors = roll.bench.roll().registries().folderStates.get<pr::RollCursors>();
    EXPECT_EQ (cursorOver (roll.bench.pointAt (8.3, 60.0)), cursors.toolCursor (pr::toolStamp, juce::Colours::white));
    EXPECT_EQ (cursorOver (roll.bench.pointAt (5.5, 55.0)), C (C::DraggingHandCursor));

    // The preview button explains itself, in its current state.
    cursorOver (roll.centreOf (PanelKind::previewToggle));
    EXPECT_TRUE (roll.bench.state().hover.hoverHelp.startsWith ("Chord preview ON: the Stamp sounds its chords"));
    roll.stamp().chordPreviewOn = false;
    // The pointer is already here, but the flag was changed behind its back. Sending the move
    // again is what makes the help text be worked out for the new state.
    cursorOver (roll.centreOf (PanelKind::previewToggle));
    EXPECT_EQ (roll.bench.state().hover.hoverHelp,
               juce::String ("Chord preview OFF: the Stamp makes no sound of its own. The song still plays (click: on)"));
    roll.bench.moveTo (8.0, 60.0);
    EXPECT_TRUE (roll.bench.state().hover.hoverHelp.isEmpty()) << "the help leaves with the pointer";

    roll.bench.pressAt (roll.centreOf (PanelKind::tab, 1));
    roll.bench.release();
    EXPECT_EQ (cursorOver (roll.centreOf (PanelKind::search)), C (C::IBeamCursor));
    EXPECT_EQ (cursorOver (roll.centreOf (PanelKind::openFolder)), glimmerkey::pianoroll::RollCursors::sharedHand());

    // The button under the pointer lights up.
    const auto patternsPanel = pr::currentStampPanel (roll.context());
    const auto* folderButton = patternsPanel.find (PanelKind::openFolder);
    ASSERT_NE (folderButton, nullptr);
    // Near the button's left edge and halfway down. The same pixel is read in both pictures, so
    // only the lighting can make it differ.
    const auto spot = juce::Point<int> ((int) folderButton->bounds.getX() + 4, (int) folderButton->bounds.getCentreY());
    // The pointer still rests on Open Folder from the cursor check above, so this picture shows
    // the button lit. The next lines move away and render again for comparison.
    const auto lit = roll.bench.render().getPixelAt (spot.x, spot.y);
    roll.bench.moveTo (8.0, 60.0);
    EXPECT_NE (roll.bench.render().getPixelAt (spot.x, spot.y), lit);
}

// The hint strip and the snap pills are drawn over the roll's foot: the Patterns card stops above
// them, so its Open Folder and Rescan buttons are never under them (a roll the height of the app's
// default window's, a tall one, and one too short for the card's least height).
TEST (StampPanelInput, ThePatternsCardEndsAboveTheHintStrip)
{
    struct Case
    {
        const char* what;
        int width, height;
        // False where the card's least height is more than the space above the strip, so that only
        // the height can be checked.
        bool roomForTheCard;
    };
    const Case cases[] = { { "default window", 1000, 590, true }, { "tall window", 1400, 800, true }, { "short window", 1000, 330, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StampPanelRoll roll (c.width, c.height);
        // The tab is set before the render and the lookup, so that both see the Patterns card and
        // not the Chords one.
        roll.stamp().panelTab = 1;
        roll.bench.render();
        const auto panel = pr::currentStampPanel (roll.context());
        const float strip = roll.bench.geometry().statusStripY();
        ASSERT_FALSE (panel.bounds.isEmpty());
        EXPECT_GE (panel.bounds.getHeight(), 180.0f) << "never shorter than the card's least height";
        // In the 330 high roll the least height of 180 wins over staying clear of the strip, so
        // the bottom edges are not held to it.
        if (! c.roomForTheCard)
            continue;
        EXPECT_LE (panel.bounds.getBottom(), strip);
        for (const auto kind : { PanelKind::openFolder, PanelKind::rescan })
        {
            const auto* button = panel.find (kind);
            ASSERT_NE (button, nullptr);
            EXPECT_LE (button->bounds.getBottom(), strip);
        }
    }
}

TEST (StampPanelInput, TheOfferedChordPitchesFollowWhatAPressWouldBuild)
{
    StampPanelRoll roll;
    // The move comes first because the offer depends on the pointer. The pitches are sorted so
    // that the checks do not rely on the order in which the chord lists its notes.
    const auto pitchesAt = [&roll] (double beat, double pitch) {
        roll.bench.moveTo (beat, pitch);
        std::vector<int> keys;
        for (const auto& n : pr::stampOfferedChord (roll.context()))
            keys.push_back (n.noteNumber);
        std::sort (keys.begin(), keys.end());
        return keys;
    };
    // The pointer's row is the root: 60, 60 + 4 and 60 + 7, a major triad.
    EXPECT_EQ (pitchesAt (8.3, 60.0), (std::vector<int> { 60, 64, 67 })) << "the ghost at the pointer";

    // Over a note, the chord a press there would build around it (the note itself included).
    roll.bench.addNote (55, 5.0, 2.0);
    // The same shape built on the note at row 55: 55, 59 and 62.
    EXPECT_EQ (pitchesAt (5.5, 55.0), (std::vector<int> { 55, 59, 62 }));

    // Over the panel, with the custom chord editor open, or on the Patterns tab: nothing.
    roll.bench.moveToPoint (roll.centreOf (PanelKind::chord, 0));
    EXPECT_TRUE (pr::stampOfferedChord (roll.context()).empty());
    auto& editor = roll.bench.roll().registries().folderStates.get<pr::CustomChordEditorState>();
    // Closed again before the tab changes, so each empty result has one cause only. With both left
    // on, the second check could pass because of the first.
    editor.open = true;
    EXPECT_TRUE (pitchesAt (8.3, 60.0).empty());
    editor.open = false;
    roll.stamp().panelTab = 1;
    EXPECT_TRUE (pitchesAt (8.3, 60.0).empty());
}

TEST (StampPanelInput, ThePatternListScrollsNoFurtherThanItsLastRow)
{
    StampPanelRoll roll;
    glimmerkey::test::TempFolder patterns;
    auto& library = pr::StampLibrary::instance();
    pr::StampLibrary::setUserFolderForTesting (patterns.get());
    // Twelve patterns fill more rows than the list can show, which gives the wheel something to
    // scroll.
    for (int i = 0; i < 12; ++i)
    {
        pr::Stamp s;
        s.name = "P" + juce::String (i);
        s.notes.resize (1);
        ASSERT_TRUE (library.saveStamp (s));
    }
    roll.bench.pressAt (roll.centreOf (PanelKind::tab, 1));
    roll.bench.release();
    // The redirected folder must be the only source of patterns here, as the row count below
    // depends on exactly twelve.
    ASSERT_EQ (library.size(), 12);
    const auto list = pr::currentStampPanel (roll.context());
    // The largest useful offset: with the list scrolled this far, the bottom of the last row sits
    // on the bottom of the visible band.
    const float furthest = list.listContentHeight - list.listBand.getHeight();
    ASSERT_GT (furthest, 0.0f) << "six rows of cards do not fit";
    // Twelve cards at two to a row make six rows of 128, so 768 in all.
    EXPECT_FLOAT_EQ (list.listContentHeight, 6.0f * 128.0f);

    const auto inside = list.listBand.getCentre().toInt();
    roll.bench.moveToPoint (inside);
    // Far more than needed: the check below shows half a step moving the list by 30, so 40 whole
    // steps would ask for about 2400 in a list only 768 high.
    for (int i = 0; i < 40; ++i)
        roll.bench.input().wheel (inside, glimmerkey::test::wheelOf (0.0f, -1.0f));
    roll.bench.moveToPoint (inside);
    EXPECT_FLOAT_EQ (roll.stamp().listOffset, furthest);
    // If the extra wheel steps had been added up beyond the end, this small step back would only
    // shrink the excess and the list would seem stuck.
    roll.bench.input().wheel (inside, glimmerkey::test::wheelOf (0.0f, 0.5f));
    EXPECT_FLOAT_EQ (roll.stamp().listOffset, furthest - 30.0f) << "scrolling back moves at once";

    // The library outlives the test. The folder is let go before the temporary one is destroyed,
    // and the patterns and tags are cleared from memory so that later tests start with none.
    pr::StampLibrary::setUserFolderForTesting ({});
    library.stamps.clear();
    library.tags.clear();
}

// A right press on a pattern card opens its menu on the roll; "Delete" takes the pattern and its
// file at once, and a factory pattern's items are all greyed.
TEST (StampPanelInput, APatternCardsMenuDeletesTheUsersPatternAndGreysAFactoryOnes)
{
    StampPanelRoll roll;
    glimmerkey::test::TempFolder patterns;
    auto& library = pr::StampLibrary::instance();
    pr::StampLibrary::setUserFolderForTesting (patterns.get());
    for (const char* name : { "Keep", "Gone" })
    {
        pr::Stamp s;
        s.name = name;
        s.notes.resize (1);
        ASSERT_TRUE (library.saveStamp (s));
    }
    juce::PopupMenu shown;
    std::function<void (int)> answer;
    int menus = 0;
    // Takes the place of showing the menu: the menu is copied and its callback kept, so the test
    // can look at the items and choose one when it likes.
    roll.bench.roll().context().registries.folderStates.get<pr::NoteCommandsState>().present =
        [&] (const juce::PopupMenu& menu, std::function<void (int)> callback) {
            shown = menu;
            answer = std::move (callback);
            ++menus;
        };
    // Looks patterns up by name, since the library's order is not relied on and a deletion can
    // shift the indexes. Gives -1 when the name is not there.
    const auto indexOf = [&library] (const juce::String& name) {
        for (int i = 0; i < library.size(); ++i)
            if (library.stamps[(size_t) i].name == name)
                return i;
        return -1;
    };
    const auto itemsEnabled = [&shown] {
        std::vector<std::pair<juce::String, bool>> out;
        // Separators are left out, so the expected lists hold only the lines a user could choose.
        for (juce::PopupMenu::MenuItemIterator it (shown); it.next();)
            if (! it.getItem().isSeparator)
                out.push_back ({ it.getItem().text, it.getItem().isEnabled });
        return out;
    };
    roll.bench.pressAt (roll.centreOf (PanelKind::tab, 1));
    roll.bench.release();

    const int gone = indexOf ("Gone");
    ASSERT_GE (gone, 0);
    // A copy, because the library's entry disappears with the deletion and the path is still
    // needed to check the disk.
    const auto file = library.stamps[(size_t) gone].file;
    ASSERT_TRUE (file.existsAsFile());
    // Chosen beforehand so that the deletion also has to drop the choice. Otherwise
    // selectedPattern would point at a pattern that has gone or at a neighbour.
    pr::choosePattern (roll.stamp(), gone);
    roll.bench.pressAt (roll.centreOf (PanelKind::card, gone), juce::ModifierKeys::rightButtonModifier);
    roll.bench.release();
    ASSERT_EQ (menus, 1);
    const std::vector<std::pair<juce::String, bool>> offered { { "Rename...", true }, { "Edit Tags...", true }, { "Delete", true } };
    EXPECT_EQ (itemsEnabled(), offered);
    // The answer is the chosen item's id, and 3 is Delete.
    answer (3);
    EXPECT_FALSE (file.existsAsFile()) << "no confirmation: the file goes at once";
    EXPECT_EQ (library.size(), 1);
    EXPECT_EQ (indexOf ("Gone"), -1);
    EXPECT_EQ (roll.stamp().selectedPattern, -1);

    const int keep = indexOf ("Keep");
    ASSERT_GE (keep, 0);
    // Marked in memory only, which is enough to make the menu treat this saved pattern as a
    // factory one.
    library.stamps[(size_t) keep].isFactory = true;
    // Two presses close together could count as a double click, so the clock is let run on before
    // the second menu is asked for.
    roll.bench.waitPastDoubleClick();
    roll.bench.pressAt (roll.centreOf (PanelKind::card, keep), juce::ModifierKeys::rightButtonModifier);
    roll.bench.release();
    // The count proves that a second menu was shown. Without it the check below could be reading
    // the first one.
    ASSERT_EQ (menus, 2);
    const std::vector<std::pair<juce::String, bool>> greyed { { "Rename...", false }, { "Edit Tags...", false }, { "Delete", false } };
    EXPECT_EQ (itemsEnabled(), greyed);

    pr::StampLibrary::setUserFolderForTesting ({});
    library.stamps.clear();
    library.tags.clear();
}

TEST (StampPanelInput, GhostsShowOnlyOverTheOpenGrid)
{
    StampPanelRoll roll;
    glimmerkey::test::TempFolder patterns;
    auto& library = pr::StampLibrary::instance();
    pr::StampLibrary::setUserFolderForTesting (patterns.get());
    pr::Stamp riff;
    riff.name = "Riff";
    riff.notes.resize (2);
    riff.notes[1].pitchOffset = 200; // far above the range: drawn on the top row
    ASSERT_TRUE (library.saveStamp (riff));

    const auto panelCentre = pr::currentStampPanel (roll.context()).bounds.getCentre().toInt();
    const auto grid = roll.bench.geometry().noteGridArea();
    // Moves the pointer, paints, and looks for the drawing pass by name in the paint report, so no
    // pixels need comparing.
    const auto drawnAt = [&roll] (juce::Point<int> p, const char* pass) {
        roll.bench.moveToPoint (p);
        return roll.bench.paintReport().contains (pass);
    };
    const juce::Point<int> onGrid = roll.bench.pointAt (6.0, 60.0);
    // Four above the grid's top edge, and to the left of its middle: inside the roll but off the
    // rows.
    const juce::Point<int> aboveGrid ((int) grid.getCentreX() - 200, (int) grid.getY() - 4);

    EXPECT_TRUE (drawnAt (onGrid, "drawStampPreview"));
    EXPECT_FALSE (drawnAt (panelCentre, "drawStampPreview")) << "the panel hides the chord ghost";
    EXPECT_FALSE (drawnAt (aboveGrid, "drawStampPreview"));

    // A chosen note builds no chord for a single-note family: the ghost stays.
    const int chosen = roll.bench.addNote (50, 1.0, 1.0);
    roll.bench.state().selection.notes = { chosen };
    roll.bench.state().selection.primaryId = chosen;
    roll.stamp().chordFamily = 0;
    roll.stamp().chordIndex = 0;
    // The chord build offer is worked out on the tick, so the chosen note has no effect on the
    // ghost until one has run.
    roll.bench.tick();
    EXPECT_TRUE (drawnAt (onGrid, "drawStampPreview"));
    roll.bench.state().selection.clear();
    roll.stamp().chordFamily = 2;

    roll.stamp().panelTab = 1;
    EXPECT_FALSE (drawnAt (onGrid, "drawCustomStampGhost")) << "no pattern chosen";
    // The riff is the only pattern in the library, so its index is 0.
    pr::choosePattern (roll.stamp(), 0);
    EXPECT_TRUE (drawnAt (onGrid, "drawCustomStampGhost"));
    EXPECT_FALSE (drawnAt (onGrid, "drawStampPreview")) << "the chord ghost is the Chords tab's";
    EXPECT_FALSE (drawnAt (panelCentre, "drawCustomStampGhost"));
    EXPECT_FALSE (drawnAt (aboveGrid, "drawCustomStampGhost"));
    // The one note is the one added above for the selection check.
    EXPECT_EQ (roll.bench.sequence().noteCount(), 1) << "ghosts never touch the sketch";

    pr::StampLibrary::setUserFolderForTesting ({});
    library.stamps.clear();
    library.tags.clear();
}

TEST (StampPanelInput, TheChordBuildOfferFollowsTheChosenNoteAndWaitsAfterEscape)
{
    StampPanelRoll roll;
    auto& selection = roll.bench.state().selection;
    const int id = roll.bench.addNote (60, 5.0, 2.0);
    selection.notes = { id };
    selection.primaryId = id; // chosen with another tool before the Stamp
    // Writing the selection does not make the offer by itself; the tick notices the chosen note
    // and takes it as the root.
    roll.bench.tick();
    EXPECT_EQ (roll.stamp().rootNoteId, id);

    EXPECT_TRUE (roll.bench.typeKey ("Escape"));
    EXPECT_EQ (roll.stamp().rootNoteId, -1);
    // Several ticks with nothing changed, because the note is still chosen and a forgotten refusal
    // would bring the offer straight back.
    roll.bench.tick (3);
    EXPECT_EQ (roll.stamp().rootNoteId, -1) << "turned down for this note and chord";
    roll.stamp().inversion = 1; // a setting changes: the offer comes back
    roll.bench.tick();
    EXPECT_EQ (roll.stamp().rootNoteId, id);

    // Two notes chosen: nothing to build on.
    roll.stamp().rootNoteId = -1;
    selection.notes = { id, roll.bench.addNote (64, 9.0, 1.0) };
    roll.bench.tick();
    EXPECT_EQ (roll.stamp().rootNoteId, -1);
    EXPECT_EQ (roll.bench.undoDepth(), 0) << "offering changes nothing";
}

TEST (StampPanelInput, TheCollapsedBarStepsTheChordAndRestoresThePanel)
{
    StampPanelRoll roll;
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    prefs.stampPanelCollapsed = false;
    // Measured before the press, since the lookup after it returns the collapsed bar.
    const float fullHeight = pr::currentStampPanel (roll.context()).bounds.getHeight();
    roll.bench.pressAt (roll.centreOf (PanelKind::windowButton));
    roll.bench.release();
    ASSERT_TRUE (prefs.stampPanelCollapsed) << "the choice is kept in the settings";
    const auto bar = pr::currentStampPanel (roll.context());
    EXPECT_TRUE (bar.collapsed);
    EXPECT_LT (bar.bounds.getHeight(), fullHeight);

    // The chips step the family, chord and inversion; Shift steps back. A step wakes the resting
    // timer, which sounds and watches the new chord.
    auto& host = roll.context().host;
    // Ticks until the timer rests, but at most eight times, so a timer that keeps running fails
    // the assertion below and does not hang the test.
    for (int i = 0; i < 8 && host.isRollTimerRunning(); ++i)
        roll.bench.tick();
    ASSERT_FALSE (host.isRollTimerRunning());
    roll.bench.pressAt (roll.centreOf (PanelKind::collapsedChip, 1));
    // Checked while the button is still down: the step happens on the press, and the release must
    // not be needed to wake the timer.
    EXPECT_TRUE (host.isRollTimerRunning());
    roll.bench.release();
    EXPECT_EQ (roll.stamp().chordIndex, 1);
    // The given modifiers replace the plain left press, so the left button has to be named along
    // with Shift.
    roll.bench.pressAt (roll.centreOf (PanelKind::collapsedChip, 1), juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    roll.bench.release();
    EXPECT_EQ (roll.stamp().chordIndex, 0);
    roll.bench.pressAt (roll.centreOf (PanelKind::collapsedChip, 2));
    roll.bench.release();
    EXPECT_EQ (roll.stamp().inversion, 1);
    EXPECT_EQ (roll.bench.sequence().noteCount(), 0) << "a press on the bar places nothing";

    // On the Patterns tab the bar names the tab and steps nothing.
    roll.stamp().panelTab = 1;
    EXPECT_EQ (pr::currentStampPanel (roll.context()).find (PanelKind::collapsedChip, 0), nullptr);

    // The two window buttons differ by value: 0 collapsed the panel above and 1 restores it.
    roll.bench.pressAt (roll.centreOf (PanelKind::windowButton, 1)); // the bar's restore button
    roll.bench.release();
    EXPECT_FALSE (prefs.stampPanelCollapsed);
}

TEST (StampPanelInput, TheGapUnderTheTabsWidensAboveAScaleOf120Percent)
{
    // 1.2 is the limit itself and still gets the narrow gap; only a scale above it gets the wide
    // one.
    for (const float s : { 1.0f, 1.2f, 1.3f })
    {
        SCOPED_TRACE (s);
        // Built directly, as the fixture takes a size but no scale.
        RollBench bench (RollBench::Options { 1600, 1000, s });
        bench.state().tool.tool = pr::toolStamp;
        const auto panel = pr::currentStampPanel (bench.roll().context());
        const auto* family = panel.find (PanelKind::family, 0);
        ASSERT_NE (family, nullptr);
        const float gap = s > 1.2f ? 10.0f * s : 6.0f * s;
        // The family row sits below 64 of header and tabs plus the gap, all scaled: 64 + 6 = 70 at
        // 1.0, 76.8 + 7.2 = 84 at 1.2, and 83.2 + 13 = 96.2 at 1.3.
        EXPECT_NEAR (family->bounds.getY() - panel.bounds.getY(), 64.0f * s + gap, 0.01f);
        EXPECT_NEAR (panel.bounds.getWidth(), 380.0f * s, 0.01f);
    }
}

TEST (StampPanelInput, GrabbingTheSelectionSoundsTheChosenNotesUnderThePointer)
{
    RollBench bench (RollBench::Options { 1400, 800, 1.0f, true });
    bench.state().tool.tool = pr::toolStamp;
    bench.showAround (4.0, 62.0);
    // The first and last notes both cover beats 5 to 7, so both are under the pointer at beat 5.5,
    // yet only the first is chosen. The middle one is chosen but starts at beat 8.
    const int low = bench.addNote (60, 5.0, 2.0), high = bench.addNote (64, 8.0, 1.0), other = bench.addNote (67, 5.0, 2.0);
    bench.state().selection.notes = { low, high };
    // Read once and thrown away, so the loop below sees only what the press sends.
    bench.postedMidi();
    bench.pressOnNote (5.5, 60);
    std::vector<int> on;
    for (const auto& m : bench.postedMidi())
        if (m.isNoteOn())
            on.push_back (m.getNoteNumber());
    EXPECT_EQ (on, (std::vector<int> { 60 })) << "not the chosen note elsewhere, not the unchosen one here";
    bench.release();
    juce::ignoreUnused (other);
}

// While the chord preview sounds (here the wheel has just stepped the chord), the pointer reaching
// another row sounds the chord again there; a move within the row, or with the preview off, does not.
TEST (StampPanelInput, ASoundingChordFollowsThePointerToANewRow)
{
    RollBench bench (RollBench::Options { 1400, 800, 1.0f, true });
    bench.state().tool.tool = pr::toolStamp;
    bench.showAround (4.0, 62.0);
    bench.moveTo (14.0, 62.0); // clear of the Stamp panel
    // A reference to the live state, so each check below reads the audition as it stands at that
    // moment.
    const auto& a = bench.roll().context().registries.folderStates.get<pr::StampAuditionState>();
    const auto lowest = [&a] {
        // One above the highest MIDI note, 127, so an audition with no notes gives 128 and cannot
        // match a row by accident.
        int low = 128;
        for (const auto& n : a.notes)
            low = std::min (low, n.noteNumber);
        return low;
    };
    // One wheel step over row 62 steps the chord and starts it sounding there, which is the state
    // the moves below need.
    bench.input().wheel (bench.pointAt (14.0, 62.0), glimmerkey::test::wheelOf (0.0f, 1.0f));
    ASSERT_EQ (a.soundingRow, 62);
    EXPECT_EQ (lowest(), 62);

    bench.moveTo (14.0, 65.0);
    EXPECT_EQ (a.soundingRow, 65);
    EXPECT_EQ (lowest(), 65) << "the chord sounds again at the new row";

    const auto started = a.startMs;
    // The clock is moved on so that a restarted chord would get a different start time. With the
    // clock standing still, a restart would go unseen.
    bench.clock().ms += 10;
    bench.moveTo (14.3, 65.2);
    EXPECT_EQ (a.startMs, started) << "a move within the row sounds nothing new";

    pr::stampStateOf (bench.roll().context()).chordPreviewOn = false;
    bench.moveTo (14.0, 67.0);
    // The pointer is on row 67, but the notes are still those started on row 65, so no new chord
    // was begun.
    EXPECT_EQ (lowest(), 65) << "with the preview off the Stamp makes no sound of its own";
}

TEST (StampPanelInput, ACustomChipsMenuEditsOrDeletesItsChordAndLeavesAGoneChordAlone)
{
    StampPanelRoll roll;
    // Two chords, so that the one at index 1 can be taken away later and leave its index past the
    // end.
    roll.stamp().customChords.chords = { { "Open Fifth", { 0, 7 }, "Custom", true }, { "Cluster", { 0, 1, 2 }, "Custom", false } };
    roll.stamp().chordFamily = pr::StampChordChoice::customFamily;
    roll.stamp().chordIndex = 0;
    juce::PopupMenu shown;
    std::function<void (int)> answer;
    roll.bench.roll().context().registries.folderStates.get<pr::NoteCommandsState>().present =
        [&] (const juce::PopupMenu& menu, std::function<void (int)> callback) {
            shown = menu;
            answer = std::move (callback);
        };
    const auto rightClickChip = [&roll] (int index) {
        roll.bench.pressAt (roll.centreOf (PanelKind::chord, index), juce::ModifierKeys::rightButtonModifier);
        roll.bench.release();
    };
    const auto& editor = roll.bench.roll().context().registries.folderStates.get<pr::CustomChordEditorState>();

    rightClickChip (1);
    ASSERT_TRUE (answer);
    std::vector<juce::String> texts;
    // Separators are not skipped here, so the comparison also shows that the menu holds these two
    // lines and nothing else.
    for (juce::PopupMenu::MenuItemIterator it (shown); it.next();)
        texts.push_back (it.getItem().text);
    EXPECT_EQ (texts, (std::vector<juce::String> { "Edit \"Cluster\"", "Delete \"Cluster\"" }));
    // 1 is Edit and 2 is Delete.
    answer (1);
    EXPECT_TRUE (editor.open);
    EXPECT_EQ (editor.editIndex, 1);
    EXPECT_EQ (editor.intervals, (std::vector<int> { 0, 1, 2 }));
    // Closed again, so that the later check on the open flag tells only about the second menu.
    pr::cancelCustomChordEditor (roll.context());

    // The chord went away while its menu was open: Edit opens nothing.
    answer = nullptr;
    rightClickChip (1);
    ASSERT_TRUE (answer);
    // Takes Cluster away behind the menu's back. One chord is left, so the index 1 that the menu
    // was opened for no longer exists.
    roll.stamp().customChords.chords.pop_back();
    answer (1);
    EXPECT_FALSE (editor.open) << "no empty editor for a chip that is gone";
    answer (2);
    EXPECT_EQ (roll.stamp().customChords.chords.size(), 1u) << "and Delete removes nothing";
}

// The chosen arpeggio chips keep the plain green in their text, "Include Bass in Arp" is lit more
// softly than the options above it, and the active tab's outline is the heaviest.
TEST (StampPanelInput, ChosenChipsAreLitAsTheirRowsAsk)
{
    StampPanelRoll roll;
    roll.stamp().arpOn = roll.stamp().bassOn = roll.stamp().bassInArp = true;
    const auto image = roll.bench.render();
    // Saves the picture for a person to look at; the checks below read the image in memory.
    glimmerkey::test::writeReviewPicture (image, "stamp-panel-arp-bass.png");
    const auto panel = pr::currentStampPanel (roll.context());
    const auto find = [&panel] (PanelKind kind, int value) { return panel.find (kind, value); };

    const auto* rate = find (PanelKind::rate, roll.stamp().arpRate);
    ASSERT_NE (rate, nullptr);
    ASSERT_TRUE (rate->selected);
    int greenest = 0;
    // Drawn in by 2 on each side to leave the chip's outline out of the search.
    const auto box = rate->bounds.reduced (2.0f).toNearestInt();
    // The text is the greenest thing inside the chip, so the highest green found stands for its
    // colour. 0xc5 is 197, so the two checks accept 167 to 199, which leaves room for softened
    // letter edges.
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            greenest = std::max (greenest, (int) image.getPixelAt (x, y).getGreen());
    EXPECT_LE (greenest, 0xc5 + 2) << "the chosen rate's text is 0xff22c55e, not brightened";
    EXPECT_GE (greenest, 0xc5 - 30) << "and it is drawn";

    // The Include row's fill: 0xff22c55e at alpha 0.15 over the card.
    const auto* include = find (PanelKind::bassInArp, 0);
    ASSERT_NE (include, nullptr);
    ASSERT_TRUE (include->selected);
    const auto inside = juce::Point<int> ((int) include->bounds.getX() + 3, (int) include->bounds.getCentreY());
    // Three above the row in the same column, which gives the bare card colour that the fill is
    // laid over.
    const auto card = image.getPixelAt (inside.x, (int) include->bounds.getY() - 3);
    // The blend moves the card's colour 15 percent of the way to the green. With a card green of
    // 40, for example, the result would be 40 + 0.15 * 157, about 64.
    const auto expected = card.interpolatedWith (juce::Colour (0xff22c55e), 0.15f);
    EXPECT_NEAR (image.getPixelAt (inside.x, inside.y).getGreen(), expected.getGreen(), 6);
}

// Dragged far up and to the right, the card stops below the header and short of the navigation
// bar: the area side panels may use.
TEST (StampPanelInput, TheCardDragsUpToTheHeaderAndStopsShortOfTheNavigationBar)
{
    StampPanelRoll roll;
    const auto before = pr::currentStampPanel (roll.context()).bounds;
    const juce::Point<int> grip ((int) before.getX() + 40, (int) before.getY() + 6);
    roll.bench.pressAt (grip);
    // Farther than the card can go in either direction, so its resting place is decided by the
    // limits and not by the distance dragged.
    roll.bench.dragToPoint (grip.translated (600, -600));
    roll.bench.release();
    const auto after = pr::currentStampPanel (roll.context()).bounds;
    const auto host = pr::panelHostArea (roll.bench.geometry()).toFloat();
    EXPECT_FLOAT_EQ (after.getY(), host.getY()) << "below the header";
    EXPECT_FLOAT_EQ (after.getRight(), host.getRight()) << "left of the navigation bar";
    // Makes sure the area really ends before the roll's right edge; otherwise the check above
    // would not show that room is left for the navigation bar.
    EXPECT_LT (host.getRight(), (float) roll.bench.geometry().width());
}

// The timer keeps the Stamp panel's place up to date on every tick; under any other tool there is
// no panel, and an idle tick must not lay the roll out again to place an empty one.
TEST (StampPanelInput, AnIdleTickUnderAnotherToolLaysNothingOutForThePanel)
{
    RollBench bench ({ 1200, 700 });
    bench.state().tool.tool = pr::toolPencil;
    // Lets the roll settle under the Pencil first, so the ticks after the layout is marked stale
    // are idle ones.
    bench.tick();
    bench.roll().surface().invalidateLayout();
    bench.tick (3);
    // Read before currentStampPanel is called below, so that lookup can have no part in the
    // result.
    EXPECT_TRUE (bench.state().layoutStale) << "a tick laid the roll out for a panel that is not shown";
    EXPECT_TRUE (pr::currentStampPanel (bench.roll().context()).bounds.isEmpty());

    // With the Stamp the panel is placed on the tick, as before.
    bench.state().tool.tool = pr::toolStamp;
    bench.tick();
    // Reads the stored bounds and does not ask for the panel again, since a lookup could work them
    // out itself and hide a tick that placed nothing.
    EXPECT_FALSE (pr::stampStateOf (bench.roll().context()).panelBounds.isEmpty());
}
