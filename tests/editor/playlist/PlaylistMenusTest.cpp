/*
 * Drives the playlist's menus and its rename field without showing a real popup. A click makes the
 * view hand its menu and result handler to the fixture, choose() calls that handler with an item
 * id, and the tests then look at the arrangement, the selection and the callback counts. Item ids
 * are fixed per menu and do not follow the displayed order, so a new item must not shift the ids
 * used here.
 */
#include "PlaylistFixture.h"
#include "support/MessagePump.h"

using namespace glimmerkey;
using glimmerkey::test::PlaylistFixture;

namespace
{
const auto right = juce::ModifierKeys::rightButtonModifier;
}

TEST_F (PlaylistFixture, NewPatternMenuAddsAPlainOrATriggerPatternAndOpensIt)
{
    // This point is in the title band of the pattern column, above the first row.
    mouse.click ({ 116, 8 });
    EXPECT_EQ (menuItems(), juce::StringArray ({ "New Pattern", "New Trigger Pattern" }));
    choose (0); // dismissed: nothing
    EXPECT_EQ (arrangement.patterns().size(), 2u);

    mouse.click ({ 116, 8 });
    choose (1);
    mouse.click ({ 116, 8 });
    choose (2);
    ASSERT_EQ (arrangement.patterns().size(), 4u);
    // New patterns go to the end of the list, behind the fixture's Verse and Chorus.
    const auto& plain = *arrangement.patterns()[2];
    const auto& triggers = *arrangement.patterns()[3];
    EXPECT_EQ (plain.name, "Pattern " + juce::String (plain.id));
    EXPECT_FALSE (plain.triggerPattern);
    EXPECT_EQ (triggers.name, "Triggers");
    EXPECT_TRUE (triggers.triggerPattern);
    EXPECT_EQ (opened, (std::vector<int> { plain.id, triggers.id }));
    // One report for each pattern added; the dismissed menu gave none.
    EXPECT_EQ (patternChanges, 2);
}

TEST_F (PlaylistFixture, PatternMenuDeleteIsOfferedOnlyForAnUnusedPatternOfItsOwn)
{
    // The rows share one fixture and run in order. The last one swaps Chorus's sequence for a
    // shared one and nothing puts it back, so a row that needs Chorus with its own model has to
    // come before it.
    struct Case
    {
        const char* name;
        int rowIndex;
        std::function<void (PlaylistFixture&)> setUp;
        bool deletable;
    } cases[] = {
        { "used by a clip", 0, {}, false },
        { "unused, own model", 1, {}, true },
        { "shown in the roll", 1, [] (PlaylistFixture& f) { f.shown = f.chorus; }, false },
        { "no model of its own", 1,
          [] (PlaylistFixture& f) { f.arrangement.findPattern (f.chorus)->shareSequence (std::make_shared<model::NoteSequence>()); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Undoes the "shown in the roll" row, which would otherwise keep Delete disabled for the
        // row after it.
        shown = -1;
        if (c.setUp)
            c.setUp (*this);
        mouse.click (row (c.rowIndex), right);
        EXPECT_EQ (menuItems(), juce::StringArray ({ "Open in Roll", "Duplicate", "Rename...", c.deletable ? "Delete" : "-Delete" }));
        choose (0);
    }
}

TEST_F (PlaylistFixture, PatternMenuOpensDuplicatesAndDeletes)
{
    mouse.click (row (1), right);
    choose (1);
    EXPECT_EQ (opened, std::vector<int> { chorus });

    mouse.click (row (1), right);
    choose (2);
    ASSERT_EQ (arrangement.patterns().size(), 3u);
    auto& copy = *arrangement.patterns()[2];
    EXPECT_EQ (copy.name, "Chorus copy");
    const auto notes = copy.sequence()->copyNotes();
    const auto source = arrangement.findPattern (chorus)->sequence()->copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].noteNumber, 67);
    // The copy holds equal notes in a sequence object of its own, so editing one pattern leaves
    // the other as it was.
    EXPECT_NE (copy.sequence().get(), arrangement.findPattern (chorus)->sequence().get());
    EXPECT_EQ (opened.back(), copy.id);

    // Deleting the armed pattern disarms.
    arrangement.setArmedPattern (chorus);
    // The duplicate was added behind Chorus, so row 1 is still Chorus. No clip uses it and the
    // roll does not show it, which is what lets it be deleted.
    mouse.click (row (1), right);
    // Delete has id 3 here although it is listed fourth, after Rename.
    choose (3);
    EXPECT_EQ (arrangement.findPattern (chorus), nullptr);
    EXPECT_EQ (arrangement.armedPattern(), 0);
    EXPECT_EQ (patternChanges, 3); // every result but Rename
}

TEST_F (PlaylistFixture, ClipMenuDuplicatesMakesUniqueMutesAndDeletes)
{
    mouse.click (at (6.0), right);
    // Make Unique is disabled while this is the one clip that plays Verse; the duplicate made next
    // enables it.
    EXPECT_EQ (menuItems(), juce::StringArray ({ "Open in Roll", "Duplicate", "-Make Unique", "Mute", "Rename...", "Delete" }));
    choose (2);
    auto& clips = arrangement.tracks().front().clips;
    ASSERT_EQ (clips.size(), 2u);
    // The duplicate starts where its source ends, 4 + 4 = 8, and still plays the same pattern.
    EXPECT_DOUBLE_EQ (clips[1].start, 8.0);
    EXPECT_EQ (clips[1].patternId, verse);
    const int copyId = clips[1].id;
    EXPECT_EQ (view.state().selectedClipId, copyId);

    // Gives the new clip its place at beats 8..12 before the click at beat 10 has to find it.
    view.layOut();
    mouse.click (at (10.0), right);
    EXPECT_TRUE (menuItems().contains ("Make Unique"));
    choose (3);
    // Make Unique points the clip at a fresh copy of its pattern and opens that copy; the first
    // clip stays on Verse.
    const int unique = find (copyId)->patternId;
    EXPECT_NE (unique, verse);
    EXPECT_EQ (arrangement.findPattern (unique)->name, "Verse copy");
    EXPECT_EQ (opened.back(), unique);

    mouse.click (at (10.0), right);
    choose (4);
    EXPECT_TRUE (find (copyId)->muted);
    // The copy's note would sound at beat 8, so the single note left at beat 4 belongs to the
    // first clip.
    EXPECT_EQ (flattened(), (std::vector<std::pair<int, double>> { { 60, 4.0 } })); // a muted clip is silent
    mouse.click (at (10.0), right);
    EXPECT_TRUE (menuItems().contains ("Unmute"));
    // In the clip menu Delete is 5 and Rename is 6, the reverse of their listed order.
    choose (5);
    EXPECT_EQ (find (copyId), nullptr);
    // The deleted clip was the selected one, so the selection must not keep its id.
    EXPECT_EQ (view.state().selectedClipId, -1);

    mouse.click (at (6.0), right);
    choose (1);
    EXPECT_EQ (opened.back(), verse);
}

TEST_F (PlaylistFixture, MenusActNoMoreOnceTheirTargetOrViewIsGone)
{
    mouse.click (at (6.0), right);
    // Keeps the handler beyond the change below, as a menu left open while the arrangement changes
    // would.
    auto handler = menuHandler;
    arrangement.tracks().front().clips.clear();
    handler (5); // the clip went meanwhile
    // Neither the right click nor the choice without a clip counts as a change.
    EXPECT_EQ (arrangementChanges, 0);

    auto other = std::make_unique<PlaylistView> (prefs::ThemeStore::instance());
    std::function<void (int)> late;
    other->menuPresenter = [&] (juce::PopupMenu, std::function<void (int)> h) { late = std::move (h); };
    other->setBounds (0, 0, 600, 120);
    other->setArrangement (&arrangement);
    test::ComponentBench otherMouse (*other);
    otherMouse.click ({ 116, 8 });
    ASSERT_TRUE (late != nullptr);
    // The handler outlives the view it came from, so it has to notice that the view is gone before
    // it touches anything. Had it acted, a third pattern would exist.
    other.reset();
    late (1); // the view closed with its menu open
    EXPECT_EQ (arrangement.patterns().size(), 2u);
}

TEST_F (PlaylistFixture, RenameKeepsReturnAndClickElsewhereAndDropsEscape)
{
    // A second clip of Verse with a name of its own, to show that renaming the pattern leaves such
    // names alone.
    auto& named = *arrangement.addClip (arrangement.tracks().front(), verse, 12.0, 4.0);
    named.name = "Own name";
    view.layOut();

    mouse.doubleClick (row (0));
    auto* field = view.renameEditor();
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), "Verse");
    // Row 0 covers y 20..44, so the field sits 2 px inside it at the top and the bottom. It ends
    // at x 105, short of the arm button that is clicked at x 117.
    EXPECT_EQ (field->getBounds(), juce::Rectangle<int> (6, 22, 99, 20));
    // The blanks around the text are trimmed before it becomes the name.
    field->setText ("  Intro ");
    field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    test::runPostedMessages(); // the field hands its keys on through the message queue
    EXPECT_EQ (view.renameEditor(), nullptr);
    EXPECT_EQ (arrangement.findPattern (verse)->name, "Intro");
    EXPECT_EQ (find (clip)->name, "Intro"); // named after its pattern: follows
    EXPECT_EQ (find (named.id)->name, "Own name");
    EXPECT_EQ (patternChanges, 1);

    // Escape keeps the old name.
    mouse.click (at (6.0), juce::ModifierKeys::rightButtonModifier);
    // Rename from a clip's menu edits the clip's name; the double click on a row above edited the
    // pattern's.
    choose (6);
    ASSERT_NE (view.renameEditor(), nullptr);
    EXPECT_EQ (view.renameEditor()->getText(), "Intro");
    view.renameEditor()->setText ("Dropped");
    view.renameEditor()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    test::runPostedMessages();
    EXPECT_EQ (view.renameEditor(), nullptr);
    EXPECT_EQ (find (clip)->name, "Intro");

    // A press elsewhere in the view commits; an empty text changes nothing.
    mouse.click (at (6.0), juce::ModifierKeys::rightButtonModifier);
    choose (6);
    view.renameEditor()->setText ("Clip A");
    // The point is in the lanes but below the single track, which ends at y 62, so the press hits
    // no clip and just closes the field.
    mouse.click ({ 900, 150 });
    EXPECT_EQ (find (clip)->name, "Clip A");
    mouse.click (at (6.0), juce::ModifierKeys::rightButtonModifier);
    choose (6);
    // Trimmed, this text is empty, so the commit keeps the former name.
    view.renameEditor()->setText ("   ");
    mouse.click ({ 900, 150 });
    EXPECT_EQ (find (clip)->name, "Clip A");
}
