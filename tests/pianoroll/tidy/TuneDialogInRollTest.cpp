// The Tune key opens the real tune dialog over the roll: a tuning picked in its tabs and list,
// the root and reference set in its controls, and Apply Tuning retunes the selected notes as one
// undo step; Cancel leaves every note as it was; a refused import is told on the roll; the
// pitch-point menu's "Tune Points..." tunes the selected points alone.
#include "dialogs/tune/TuneDialog.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/curves/PointMenu.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tidy/TuneSession.h"
#include "platform/AppFolders.h"
#include "platform/FileChooserPresenter.h"
#include "support/BuiltInTuning.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
namespace ts = glimmerkey::pianoroll::tuneSession;

namespace
{
// Holds C, E and G, one beat each and laid end to end, in a roll whose user folder is a temporary
// one. The members depend on their order: sequence refers into bench, the note ids come from calls
// on bench, and userFolder is declared first so that it is destroyed last, after the roll.
struct TuneInRollFixture : ::testing::Test
{
    test::TempFolder userFolder;
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    int c = bench.addNote (60, 0.0, 1.0), e = bench.addNote (64, 1.0, 1.0), g = bench.addNote (67, 2.0, 1.0);
    std::vector<model::NoteData> before;

    TuneInRollFixture()
    {
        platform::AppFolders::overrideRootForTesting (userFolder.get());
        // Undo steps left from adding the notes are dropped here, so undoDepth() in a test counts
        // only what the dialog did.
        sequence.clearHistory();
        before = sequence.copyNotes();
        bench.tick();
    }
    ~TuneInRollFixture() override
    {
        // The destructor body runs before the members go, so a message posted by a closing dialog
        // is delivered while the roll still exists. The folder override is not tied to this object
        // and has to be lifted by hand.
        test::runPostedMessages();
        platform::AppFolders::overrideRootForTesting ({});
    }

    // Selects C and E, leaving G out as a note that must not move, and presses the key. The result
    // is null both when no dialog opened and when another dialog class did. The key check is an
    // EXPECT because a gtest ASSERT cannot be used in a function that returns a value, so each
    // caller asserts the pointer itself.
    dialogs::TuneDialog* openWithT()
    {
        bench.state().selection.notes = { c, e };
        EXPECT_TRUE (bench.typeKey ("T"));
        return dynamic_cast<dialogs::TuneDialog*> (ts::openDialog (bench.roll().editSessions()));
    }

    /** A press on the dialog at a point of its own, through the roll's window. */
    void clickOn (dialogs::TuneDialog& dialog, juce::Point<float> local)
    {
        bench.input().click (dialog.getPosition() + local.roundToInt());
    }

    // Clicks the tab first because currentEntries() is read for the category on show. For a name
    // that is not in that list no row is clicked and the choice stays as it was.
    void choose (dialogs::TuneDialog& dialog, const juce::String& category, const juce::String& name)
    {
        clickOn (dialog, dialog.tabBounds (dialog.categoryNames().indexOf (category)).getCentre());
        const auto& rows = dialog.currentEntries();
        for (int i = 0; i < (int) rows.size(); ++i)
            if (rows[(size_t) i].name == name)
                clickOn (dialog, dialog.rowBounds (i).getCentre());
    }

    double firstPitch (int id) { return sequence.findNote (id)->pitchPoints.at (0).pitch; }
};
} // namespace

TEST_F (TuneInRollFixture, ApplyTuningRetunesTheSelectionAsOneUndoStep)
{
    auto* dialog = openWithT();
    ASSERT_NE (dialog, nullptr) << "the Tune key opens the tune dialog itself";
    EXPECT_EQ (dialog->getParentComponent(), &bench.roll());
    EXPECT_EQ (dialog->getBounds(), ts::placeIn (bench.roll().getLocalBounds(), { 460, 480 }));
    EXPECT_TRUE (dialog->previewText().contains ("E5")) << dialog->previewText();

    choose (*dialog, "Historical", "Pythagorean");
    clickOn (*dialog, dialog->autoToggleBounds().getCentre()); // a fixed root: C, the lowest note
    // Passing false sets the text without a change message, so the return key is what commits the
    // value. JUCE posts that key's command instead of calling the listener at once, hence the
    // message pump before anything is checked.
    dialog->referenceField().setText ("432", false);
    dialog->referenceField().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    test::runPostedMessages();
    EXPECT_EQ (sequence.copyNotes(), before) << "the dialog itself changes nothing";

    clickOn (*dialog, dialog->applyControl().getBounds().getCentre().toFloat());
    EXPECT_EQ (ts::openDialog (bench.roll().editSessions()), nullptr);
    const auto pythagorean = builtIn ("Pythagorean");
    // centsOffset() answers in cents and pitch points hold semitones, so an offset of 7 cents is
    // expected as 0.07. The arguments are the key, the root (0 for C) and the reference typed
    // above.
    EXPECT_NEAR (firstPitch (e), pythagorean.centsOffset (64, 0, 432.0) / 100.0, 1.0e-9);
    EXPECT_NEAR (firstPitch (c), pythagorean.centsOffset (60, 0, 432.0) / 100.0, 1.0e-9);
    EXPECT_TRUE (sequence.findNote (g)->pitchPoints.empty()) << "an unselected note stays";
    EXPECT_EQ (sequence.undoDepth(), 1);

    const auto& last = bench.roll().context().registries.folderStates.get<pianoroll::LastTune>();
    EXPECT_TRUE (last.fixedRoot);
    EXPECT_DOUBLE_EQ (last.referenceHz, 432.0);
    sequence.undo();
    EXPECT_EQ (sequence.copyNotes(), before);
}

TEST_F (TuneInRollFixture, CancelAfterChangingEveryControlLeavesTheNotesAsTheyWere)
{
    auto* dialog = openWithT();
    ASSERT_NE (dialog, nullptr);
    choose (*dialog, "Just Intonation", "7-Limit");
    clickOn (*dialog, dialog->autoToggleBounds().getCentre());
    // The ids count from 1 at C, so 5 is E; the synchronous notification makes the dialog take the
    // root before the next line.
    dialog->rootChoice().setSelectedId (5, juce::sendNotificationSync);
    dialog->referenceField().setText ("415", false);
    dialog->referenceField().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    test::runPostedMessages();
    clickOn (*dialog, dialog->cancelControl().getBounds().getCentre().toFloat());
    EXPECT_EQ (ts::openDialog (bench.roll().editSessions()), nullptr);
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (sequence.undoDepth(), 0);
    EXPECT_FALSE (bench.roll().context().registries.folderStates.get<pianoroll::LastTune>().has);
}

TEST_F (TuneInRollFixture, ARefusedImportIsToldOnTheRoll)
{
    // Replies inside chooseFile() with the file set beforehand, so the import has run to its end
    // when the click returns and the toast can be read at once.
    struct BrokenFileChooser : platform::FileChooserPresenter
    {
        juce::File file;
        void chooseFile (const Request&, Answer reply) override { reply (file); }
    } chooser;
    chooser.file = userFolder.get().getChildFile ("empty.scl");
    // In a Scala file a line that starts with an exclamation mark is a comment, so this one holds
    // neither a note count nor a pitch.
    ASSERT_TRUE (chooser.file.replaceWithText ("! no pitches\n"));
    bench.roll().context().services.fileChoosers = &chooser;
    auto* dialog = openWithT();
    ASSERT_NE (dialog, nullptr);
    clickOn (*dialog, dialog->importBounds().getCentre());
    EXPECT_EQ (bench.toast(), "Not a readable Scala file: empty.scl");
    EXPECT_EQ (dialog->categoryNames().indexOf ("Custom"), -1);
    clickOn (*dialog, dialog->cancelControl().getBounds().getCentre().toFloat());
    // The chooser is a local of this test while the roll lives on in the fixture, so the pointer
    // is taken back before it dangles.
    bench.roll().context().services.fileChoosers = nullptr;
}

TEST_F (TuneInRollFixture, ThePointMenuTunesTheSelectedPointsAtTheirRoundedKeys)
{
    std::vector<model::PitchPoint> points (3);
    for (int i = 0; i < 3; ++i)
    {
        points[(size_t) i].time = i / 2.0;
        points[(size_t) i].pitch = i == 1 ? 0.5 : 0.0;
    }
    sequence.setPitchPoints (g, points);
    sequence.clearHistory();
    bench.tick();
    const auto withPoints = sequence.copyNotes();
    bench.state().selection.points.insert (g, 1);

    const auto& context = bench.roll().context();
    const auto plan = pianoroll::pointMenu::planFor (context, g, 1);
    pianoroll::pointMenu::choose (context, plan, plan.base + 3);
    auto* dialog = dynamic_cast<dialogs::TuneDialog*> (ts::openDialog (bench.roll().editSessions()));
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->rootChoice().getSelectedId(), 9) << "G#: the point at +0.5 over G rounds up to key 68";
    EXPECT_TRUE (dialog->previewText().startsWith ("G#5")) << dialog->previewText();

    choose (*dialog, "Historical", "Pythagorean");
    dialog->rootChoice().setSelectedId (1, juce::sendNotificationSync);
    clickOn (*dialog, dialog->applyControl().getBounds().getCentre().toFloat());
    const auto pythagorean = builtIn ("Pythagorean");
    const auto tuned = sequence.findNote (g);
    // The target is key 68 plus its offset, but a point's pitch is counted from its own note, 67;
    // the distance 68 - 67 gives the 1.0. Root id 1 chosen above is the 0 here.
    EXPECT_NEAR (tuned->pitchPoints[1].pitch, 1.0 + pythagorean.centsOffset (68, 0, 440.0) / 100.0, 1.0e-9);
    EXPECT_DOUBLE_EQ (tuned->pitchPoints[0].pitch, 0.0) << "an unselected point stays";
    EXPECT_EQ (sequence.undoDepth(), 1);
    sequence.undo();
    EXPECT_EQ (sequence.copyNotes(), withPoints);
}
