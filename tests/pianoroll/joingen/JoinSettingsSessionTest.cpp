// The Join settings panel in the roll: the join shown live on the notes without an undo step,
// Apply keeping it as one step, Cancel giving the notes back as they were (ids, selection), the
// settings kept either way, and a panel opened again starting from the notes as they were.
#include "dialogs/join/JoinSettingsDialog.h"
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/commands/join/JoinCommands.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/joingen/JoinSettingsSession.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/ShortcutRegistry.h"
#include "support/ComponentBench.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;
namespace dialogs = glimmerkey::dialogs;

namespace joinsettingstest
{
// Three one-beat chords in a row, all nine notes selected, with a copy of them to hold against
// what the panel leaves behind.
struct JoinPanelRoll
{
    RollBench bench;
    std::vector<model::NoteData> before;

    JoinPanelRoll()
    {
        // The registry is one instance for the whole process, so it is reset to keep another
        // test's shortcuts from changing what the keys typed here do.
        glimmerkey::prefs::ShortcutRegistry::instance().resetForTesting();
        // Each row is a chord and each column a voice: 60, 65, 67 is the lowest line. Joined by
        // voice the nine notes become three, joined plainly they become one.
        const int chords[3][3] = { { 60, 64, 67 }, { 65, 69, 72 }, { 67, 71, 74 } };
        for (int c = 0; c < 3; ++c)
            for (int v = 0; v < 3; ++v)
                bench.state().selection.notes.insert (bench.addNote (chords[c][v], c, 1.0));
        bench.tick();
        // Copied once the notes have their ids, because the tests recognise the notes given back
        // by those ids.
        before = bench.sequence().copyNotes();
    }
    // The roll's own settings, by reference: what a test writes before opening is what the panel
    // starts from, and what the panel changes can be read here after it closes.
    pr::join::JoinSettings& settings() { return bench.roll().registries().folderStates.get<pr::JoinState>().settings; }
    // Looked up on each call, so it turns null once the panel has closed. A pointer kept from
    // before must not be used after that.
    dialogs::JoinSettingsDialog* dialog() { return pr::joinSettingsSession::openDialog (bench.roll().editSessions()); }
    // Takes a rectangle in the panel's own coordinates and needs the panel to be open.
    void clickIn (juce::Rectangle<float> r)
    {
        glimmerkey::test::ComponentBench input (*dialog());
        input.click (r.getCentre().toInt());
    }
    // As a set, so the order of the notes does not matter. It says nothing of pitch or position,
    // which need a check of their own.
    static std::set<int> idsOf (const std::vector<model::NoteData>& notes)
    {
        std::set<int> out;
        for (const auto& n : notes)
            out.insert (n.id);
        return out;
    }
};

TEST (JoinSettingsSession, ThePanelShowsTheJoinLiveAndCancelGivesTheNotesBack)
{
    JoinPanelRoll roll;
    roll.settings().splitVoices = true;
    EXPECT_TRUE (roll.bench.typeKey ("Ctrl+J"));
    auto* dialog = roll.dialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->canApply);
    EXPECT_TRUE (dialog->smartVoices);
    EXPECT_EQ (roll.bench.sequence().noteCount(), 3) << "one line per voice, shown at once";
    // The join is in the sequence already, but as a preview it adds no undo step.
    EXPECT_EQ (roll.bench.undoDepth(), 0);

    roll.clickIn (dialog->plainRect);
    EXPECT_FALSE (roll.settings().splitVoices);
    EXPECT_EQ (roll.bench.sequence().noteCount(), 1) << "\"Plain\" folds everything into one note";
    EXPECT_EQ (roll.bench.state().selection.notes.size(), 1u);

    glimmerkey::test::ComponentBench (*dialog).pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    // The panel's end is completed by posted messages, so they are run before looking for it or
    // for the notes.
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (roll.dialog(), nullptr);
    EXPECT_EQ (roll.idsOf (roll.bench.sequence().copyNotes()), roll.idsOf (roll.before));
    // Matching ids alone would also pass for notes that came back with another pitch.
    for (const auto& n : roll.before)
        EXPECT_EQ (roll.bench.note (n.id)->noteNumber, n.noteNumber);
    EXPECT_EQ (roll.bench.state().selection.notes.size(), 9u);
    EXPECT_EQ (roll.bench.undoDepth(), 0);
    EXPECT_FALSE (roll.settings().splitVoices) << "the settings stay as the panel left them";
}

TEST (JoinSettingsSession, ApplyKeepsTheJoinAsOneUndoStep)
{
    JoinPanelRoll roll;
    roll.settings().splitVoices = false;
    // Starts at another value than the chip writes, so the 0.25 below can only come from the
    // click.
    roll.settings().transitionBeats = 0.5;
    ASSERT_TRUE (roll.bench.typeKey ("Ctrl+J"));
    auto* dialog = roll.dialog();
    ASSERT_NE (dialog, nullptr);
    // The fixed length is the roll's own: the "1/4" chip writes it.
    const auto chip = [&] (int index) {
        // Asks the panel's own hit test pixel by pixel, row by row, so no chip position is written
        // down here. The first hit is on the chip's edge; the 4 px square puts the click 2 px
        // further in.
        for (int y = dialog->lengthChipsY; y < dialog->lengthChipsY + 70; ++y)
            for (int x = 0; x < dialog->getWidth(); ++x)
                if (dialog->lengthChipAt ({ (float) x, (float) y }, (float) dialog->lengthChipsY) == index)
                    return juce::Rectangle<float> ((float) x, (float) y, 4.0f, 4.0f);
        // With no such chip the click goes to the panel's top left corner, and the check of the
        // length after it fails.
        return juce::Rectangle<float> {};
    };
    roll.clickIn (chip (3));
    EXPECT_DOUBLE_EQ (roll.settings().transitionBeats, 0.25);

    glimmerkey::test::ComponentBench (*dialog).pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (roll.dialog(), nullptr);
    const auto notes = roll.bench.sequence().copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    // Three chords of one beat each, from beat 0 to beat 3, make one note of 3 beats.
    EXPECT_DOUBLE_EQ (notes.front().lengthBeats, 3.0);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    EXPECT_TRUE (roll.bench.state().selection.notes.contains (notes.front().id));

    // One undo must lead straight to the nine notes, with no state of the preview in between.
    EXPECT_TRUE (roll.bench.typeKey ("Ctrl+Z"));
    EXPECT_EQ (roll.idsOf (roll.bench.sequence().copyNotes()), roll.idsOf (roll.before));
}

TEST (JoinSettingsSession, OpeningAgainStartsFromTheNotesAsTheyWereAndOneNoteShowsNoJoin)
{
    JoinPanelRoll roll;
    ASSERT_TRUE (roll.bench.typeKey ("Ctrl+J"));
    ASSERT_LT (roll.bench.sequence().noteCount(), 9);
    // The joined notes are selected now; the panel opened again takes its join back first.
    ASSERT_NE (pr::joinSettingsSession::open (roll.bench.roll().editSessions(), roll.bench.roll().context()), nullptr);
    EXPECT_EQ (roll.bench.roll().editSessions().openCount(), 1u);
    EXPECT_LT (roll.bench.sequence().noteCount(), 9);
    // Cancel of the second opening must give back the nine notes, not the join that the first
    // opening was showing.
    roll.dialog()->onCancel();
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (roll.idsOf (roll.bench.sequence().copyNotes()), roll.idsOf (roll.before));

    // With one note selected the panel still opens, Apply disabled and nothing joined.
    auto& selection = roll.bench.state().selection;
    selection.notes.clear();
    // The id from before the join still names a note, since Cancel gives the notes back under
    // their old ids.
    selection.notes.insert (roll.before.front().id);
    ASSERT_TRUE (roll.bench.typeKey ("Ctrl+J"));
    ASSERT_NE (roll.dialog(), nullptr);
    EXPECT_FALSE (roll.dialog()->canApply);
    EXPECT_FALSE (roll.dialog()->applyButton.isEnabled());
    // Called directly, past the disabled button: even then nothing is joined and no step is added.
    roll.dialog()->onApply();
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (roll.bench.sequence().noteCount(), 9);
    EXPECT_EQ (roll.bench.undoDepth(), 0);
}

TEST (JoinSettingsSession, AnUndoFromOutsideWhileThePanelIsOpenLeavesNoPreviewInTheHistory)
{
    JoinPanelRoll roll;
    // One step to undo first: a note moved.
    {
        // The step is committed and its transaction ended before the panel opens, so the history
        // holds just this move.
        model::EditTransaction step (roll.bench.sequence());
        roll.bench.sequence().moveNote (roll.before.front().id, 59, 0.0);
        step.commit();
    }
    ASSERT_EQ (roll.bench.undoDepth(), 1);
    ASSERT_TRUE (roll.bench.typeKey ("Ctrl+J"));
    ASSERT_LT (roll.bench.sequence().noteCount(), 9);

    roll.bench.roll().editSessions().runBeside (roll.bench.sequence(), [&] { roll.bench.sequence().undo(); });
    EXPECT_LT (roll.bench.sequence().noteCount(), 9) << "the join is shown again after the undo";
    // Showing the join again must not count as a new edit, which would cost the undone move its
    // redo.
    EXPECT_EQ (roll.bench.redoDepth(), 1);
    roll.dialog()->onCancel();
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (roll.idsOf (roll.bench.sequence().copyNotes()), roll.idsOf (roll.before));
    // Neither step of the history holds the join.
    roll.bench.sequence().redo();
    // The move changes no ids, so the same nine must stand on both sides of the step. A joined
    // note caught in either state would change the set.
    EXPECT_EQ (roll.idsOf (roll.bench.sequence().copyNotes()), roll.idsOf (roll.before));
    roll.bench.sequence().undo();
    EXPECT_EQ (roll.idsOf (roll.bench.sequence().copyNotes()), roll.idsOf (roll.before));
}
} // namespace joinsettingstest
