// The quick-action bar's presses: each row and each gear reaches its action, the flip pair
// alternates, and nothing happens without a selection.
#include "dialogs/chop/ChopDialog.h"
#include "pianoroll/chopgen/ChopGeneratorState.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/press/QuickBarActions.h"
#include "dialogs/ramp/RampDialog.h"
#include "pianoroll/rampgen/RampSession.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
namespace qba = glimmerkey::pianoroll::quickBarActions;

namespace
{
/** The bar opens as the saved preference left it: these tests want it open whatever an earlier
    run saved, and leave the preference as they found it. */
struct ExpandedQuickBar
{
    prefs::Preferences& prefs = prefs::Preferences::instance();
    // Initialised from prefs, so it must stay declared below it. The destructor writes this value
    // back.
    const bool saved = prefs.quickBarCollapsed;
    ExpandedQuickBar() { prefs.quickBarCollapsed = false; }
    ~ExpandedQuickBar() { prefs.quickBarCollapsed = saved; }
};

/** With GK_SCREENSHOTS set to a folder, the bar's picture is written there for a reviewer. */
void writeQuickBarPressPicture (const juce::Image& image, juce::Rectangle<float> around, const juce::String& file)
{
    // Without the variable getenv returns null and no picture is written.
    if (const char* folder = std::getenv ("GK_SCREENSHOTS"))
    {
        juce::FileOutputStream out (juce::File (folder).getChildFile (file));
        if (out.openedOk())
        {
            // JUCE opens an existing file positioned at its end. Rewinding and truncating replaces
            // an earlier run's picture, where writing straight on would append a second PNG to the
            // first.
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (image.getClippedImage (around.expanded (90.0f, 30.0f).toNearestInt()), out);
        }
    }
}

/** A roll of two notes whose commands only record that they ran. */
struct QuickBarFixture : ::testing::Test
{
    // Declared before bench, so the preference is already false while the roll is built and is put
    // back after the roll is destroyed.
    ExpandedQuickBar expanded;
    RollBench bench { RollBench::Options { 1200, 800 } };
    // Both initialisers call bench, so they must stay below it. The first note spans beats 1.1 to
    // 2.1 and the second 2.05 to 3.05, an overlap of 0.05 of a beat.
    int a = bench.addNote (60, 1.1, 1.0), b = bench.addNote (64, 2.05, 1.0);
    std::vector<juce::String> ran;

    QuickBarFixture()
    {
        // Undo steps left by adding the two notes are dropped, so tests can expect depths of plain
        // 0 and 1.
        bench.sequence().clearHistory();
        bench.tick();
    }

    // Registers, under each id, a command that appends the id to ran and reports success. Ids left
    // out keep their real commands, which the dialog tests rely on. The lambda keeps the bare
    // pointer, so pass string literals or text that outlives the fixture.
    void spyOn (std::initializer_list<const char*> ids)
    {
        auto& commands = bench.roll().context().registries.commands;
        for (const char* id : ids)
            commands.add (id, id, {}, [this, id] (const pianoroll::RollContext&, const juce::KeyPress&) {
                ran.push_back (id);
                return true;
            });
    }

    // Marking the layout stale and ticking before reading it makes changes a test has just made to
    // the state, such as opening a gear, show in the returned box.
    juce::Rectangle<float> target (const char* id, int index)
    {
        bench.state().layoutStale = true;
        bench.tick();
        return bench.roll().surface().layout().boundsOf (id, index);
    }

    // Clicks the centre of a bar part. An empty box fails the assertion, which returns from this
    // helper alone: the calling test carries on without the click.
    void pressOn (const char* id, int index)
    {
        const auto box = target (id, index);
        ASSERT_FALSE (box.isEmpty()) << id << " " << index;
        bench.pressAt (box.getCentre().roundToInt());
        bench.release();
    }

    // Puts a row's gear straight into its slid-out state, so the press needs no pointer movement
    // or clock steps first.
    void showGear (int row)
    {
        auto& bar = bench.state().quickBar;
        bar.gearRow = row;
        bar.gear.open = true;
        bar.gear.value = 1.0f;
    }
};
} // namespace

TEST_F (QuickBarFixture, EveryRowReachesItsAction)
{
    spyOn ({ "quickRamp", "quickLFO", "strum", "quickJoin", "chop", "quickUnison", "unison", "arpeggioDialog", "repeatQuantize" });
    // Both notes, because the join row refuses fewer than two.
    bench.state().selection.notes = { a, b };
    const auto& context = bench.roll().context();
    for (int row = 0; row < 8; ++row)
    {
        SCOPED_TRACE (row);
        // The id is looked up in the same context the press will see, so this checks that lookup
        // and press agree.
        const juce::String expected = qba::runCommand (context, row);
        if (expected.isEmpty())
            continue; // a row whose command no folder registers yet
        ran.clear();
        pressOn ("quickBarButton", row);
        ASSERT_EQ (ran.size(), 1u);
        EXPECT_EQ (ran[0], expected);
    }
    // The loop skips a row with an empty command, so a lost registration would pass unnoticed
    // there. These seven rows must name one; row 6 may stay empty.
    for (int row : { 0, 1, 2, 3, 4, 5, 7 })
        EXPECT_STRNE (qba::runCommand (context, row), "") << row;
}

TEST_F (QuickBarFixture, EveryGearReachesItsSettings)
{
    spyOn ({ "rampDialog", "openLFODialog", "strumDialog", "joinSettings", "chopDialog", "unison", "quantizeDialog" });
    bench.state().selection.notes = { a };
    const auto& context = bench.roll().context();
    // The Arpeggiate row has no gear.
    for (int row : { 0, 1, 2, 3, 4, 5, 7 })
    {
        SCOPED_TRACE (row);
        ran.clear();
        showGear (row);
        pressOn ("quickBarGear", row);
        ASSERT_EQ (ran.size(), 1u);
        // The settings id can differ from the row's own: row 5 gives "unison" for its gear and
        // "quickUnison" for its button.
        EXPECT_EQ (ran[0], juce::String (qba::settingsCommand (context, row)));
    }
}

// The gear and the second flip slide out from under the button the pointer reached. A quick click
// on that button, made while they are still partly under it, is the button's, as its highlight and
// hint say; once out, the gear's own part opens the settings.
TEST_F (QuickBarFixture, AButtonClickedAsItsGearOrFlipSlidesOutRunsTheButton)
{
    spyOn ({ "quickUnison", "unison", "flipHorizontal", "flipVertical" });
    bench.state().selection.notes = { a, b };
    // Measured before the pointer reaches the bar, so the spots below are computed from the
    // buttons' resting boxes.
    const auto detune = target ("quickBarButton", 5), mainFlip = target ("quickBarFlip", 0);
    struct Case
    {
        juce::Rectangle<float> button;
        const char* expected;
    };
    // Two buttons, six moments and three positions across the width give 36 clicks.
    for (const auto& c : { Case { detune, "quickUnison" }, Case { mainFlip, "flipHorizontal" } })
        for (const int msIntoSlide : { 1, 8, 16, 30, 60, 120 })
            for (const float across : { 0.15f, 0.5f, 0.85f })
            {
                SCOPED_TRACE (juce::String (c.expected) + " " + juce::String (msIntoSlide) + " ms, at " + juce::String (across));
                auto& bar = bench.state().quickBar;
                // Each click starts from a fresh bar state; otherwise the previous round's slide
                // could already be out.
                bar = {};
                bench.state().layoutStale = true;
                const auto spot = juce::Point<float> (c.button.getX() + c.button.getWidth() * across, c.button.getCentreY()).roundToInt();
                bench.moveToPoint (spot);
                bench.render(); // the frame after the pointer arrived starts the slide
                // The bench clock moves by hand, so the next render shows the slide at this exact
                // moment, whatever the machine's speed.
                bench.clock().ms += (std::uint32_t) msIntoSlide;
                const auto picture = bench.render();
                if (across == 0.5f)
                    writeQuickBarPressPicture (picture, c.button, "quick-bar-" + juce::String (c.expected) + "-" + juce::String (msIntoSlide) + "ms.png");
                ran.clear();
                bench.pressAt (spot);
                bench.release();
                // Comparing the whole list catches a missing command, a wrong one, and a second
                // one from the same click.
                EXPECT_EQ (ran, std::vector<juce::String> ({ c.expected }));
            }

    ran.clear();
    bench.clock().ms += 400;
    bench.moveToPoint (detune.getCentre().roundToInt());
    bench.render();
    // The render before this step lets the bar notice the pointer on the row 5 button. Another 400
    // ms, well past the 120 ms tried above, then brings its gear out.
    bench.clock().ms += 400;
    bench.render();
    const auto gear = target ("quickBarGear", 5);
    ASSERT_FALSE (gear.isEmpty());
    bench.pressAt (gear.getCentre().roundToInt());
    bench.release();
    EXPECT_EQ (ran, std::vector<juce::String> ({ "unison" }));
}

TEST_F (QuickBarFixture, WithNothingSelectedRowsDoNothingAndGearsAskForNotes)
{
    spyOn ({ "quickRamp", "repeatQuantize", "quantizeDialog", "joinSettings" });
    pressOn ("quickBarButton", 7);
    pressOn ("quickBarButton", 0);
    EXPECT_TRUE (ran.empty());
    // A press on empty grid draws a note, so a third note here would mean the bar let a click
    // through.
    EXPECT_EQ (bench.sequence().copyNotes().size(), 2u) << "the press did not reach the notes";

    showGear (7);
    pressOn ("quickBarGear", 7);
    EXPECT_TRUE (ran.empty());
    EXPECT_EQ (bench.state().hover.tip.title, "Select notes first");
    EXPECT_EQ (bench.state().hover.tip.detail, "Its settings open on the notes they will change.");

    // The join gear needs no selection, unlike row 7's. As ran was still empty, the list must hold
    // this one command.
    showGear (3);
    pressOn ("quickBarGear", 3);
    EXPECT_EQ (ran, std::vector<juce::String> ({ "joinSettings" })) << "the join settings open anyway";
}

TEST_F (QuickBarFixture, JoinWarnsWithFewerThanTwoNotesAndJoinsPointsWithThePointTool)
{
    spyOn ({ "quickJoin", "joinPoints" });
    // One note is one short of a join, so the row shows the warning and runs nothing.
    bench.state().selection.notes = { a };
    pressOn ("quickBarButton", 3);
    EXPECT_TRUE (ran.empty());
    EXPECT_EQ (bench.state().panels.warning.title, "Join");
    EXPECT_EQ (bench.state().panels.warning.detail, "Select two or more notes to join them.");

    // The point tool changes what the row joins: points 0 and 1 of a single note are enough.
    bench.state().tool.tool = pianoroll::toolPoint;
    bench.state().selection.points.insert (a, 0);
    bench.state().selection.points.insert (a, 1);
    pressOn ("quickBarButton", 3);
    EXPECT_EQ (ran, std::vector<juce::String> ({ "joinPoints" }));
}

TEST_F (QuickBarFixture, ThePrimaryNoteJoinsTheSelectionAndTheSecondFlipAlternates)
{
    spyOn ({ "flipHorizontal", "flipVertical", "quickRamp" });
    // The list of selected notes is left alone, so the press itself has to add b to it.
    bench.state().selection.primaryId = b;
    pressOn ("quickBarButton", 0);
    EXPECT_TRUE (bench.state().selection.notes.contains (b));
    EXPECT_EQ (ran, std::vector<juce::String> ({ "quickRamp" }));

    ran.clear();
    // Index 1 is the second flip. It starts with vertical on a fresh bar and switches on each
    // call.
    for (int i = 0; i < 3; ++i)
        qba::flip (bench.roll().context(), 1);
    EXPECT_EQ (ran, std::vector<juce::String> ({ "flipVertical", "flipHorizontal", "flipVertical" }));
    // The third call above was vertical, so index 0 repeats that, although on a fresh bar it flips
    // horizontally.
    qba::flip (bench.roll().context(), 0);
    EXPECT_EQ (ran.back(), "flipVertical") << "the main button repeats the last flip";
}

TEST_F (QuickBarFixture, TheQuantizeRowOpensTheDialogThenAppliesIt)
{
    bench.state().selection.notes = { a, b };
    // Nothing is spied on here, so both presses run the real quantize command.
    pressOn ("quickBarButton", 7);
    auto& roll = bench.roll();
    ASSERT_EQ (roll.editSessions().openCount(), 1u) << "before any Apply the dialog opens";
    pressOn ("quickBarButton", 7);
    EXPECT_EQ (roll.editSessions().openCount(), 0u) << "with it open the row applies it";
    // The fixture cleared the history, so the single step is the quantize itself.
    EXPECT_EQ (bench.sequence().undoDepth(), 1);
    test::runPostedMessages();
}

// The Chop row's gear opens the Chop generator on the selection even when a chop can be repeated:
// a settings press never edits the notes by itself (the row's own press repeats the chop).
TEST_F (QuickBarFixture, TheChopGearOpensTheGeneratorEvenWhenTheLastChopCouldBeRepeated)
{
    test::TempFolder root;
    // Points the app's folders at the temporary one for this test. The override is global, so the
    // last line has to reset it.
    platform::AppFolders::overrideRootForTesting (root.get());
    auto& sessions = bench.roll().editSessions();
    bench.roll().context().registries.folderStates.get<pianoroll::ChopGeneratorState>().hasLastChop = true;
    bench.state().selection.notes = { a };
    bench.state().selection.primaryId = a;
    showGear (4);
    pressOn ("quickBarGear", 4);
    EXPECT_NE (pianoroll::chopSession::openDialog (sessions), nullptr) << "the Chop generator opened";
    EXPECT_EQ (bench.undoDepth(), 0) << "and nothing was chopped yet";
    // The check above does not stop the test, so a null dialog is possible here. An assertion
    // would return early and skip the reset of the folder override.
    if (auto* dialog = pianoroll::chopSession::openDialog (sessions))
        dialog->cancelButton.onClick();
    test::runPostedMessages();
    EXPECT_EQ (bench.sequence().copyNotes().size(), 2u);
    platform::AppFolders::overrideRootForTesting ({});
}

TEST_F (QuickBarFixture, AnOpenGeneratorIsRaisedInsteadOfActingAgain)
{
    // Rows whose generator dialog is on screen bring it forward; the notes stay as the dialog
    // previews them and no undo step is made.
    bench.state().selection.notes = { a, b };
    auto& context = bench.roll().context();
    // The real command runs, since this test installs no spies.
    ASSERT_TRUE (context.registries.commands.perform (context, "rampDialog"));
    auto* dialog = pianoroll::rampSession::openDialog (bench.roll().editSessions());
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (dialog->isVisible());
    // Taken with the dialog already open, so its preview is part of the baseline.
    const auto before = bench.sequence().copyNotes();
    const int depth = bench.sequence().undoDepth();
    pressOn ("quickBarButton", 0);
    EXPECT_EQ (bench.sequence().undoDepth(), depth) << "the ramp row applied a quick ramp behind its open dialog";
    const auto after = bench.sequence().copyNotes();
    // Must stop the test on a mismatch, because the loop indexes both lists with one counter.
    ASSERT_EQ (after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_TRUE (after[i].pitchPoints == before[i].pitchPoints) << "note " << i << " was ramped";
    // The same pointer shows that the dialog was neither closed nor replaced by a new one.
    EXPECT_EQ (pianoroll::rampSession::openDialog (bench.roll().editSessions()), dialog) << "the dialog stays open";
    dialog->onCancel();
    test::runPostedMessages();
}
