// The sketch-states panel as a user meets it: the side button opens it, "+ LOG" keeps the notes
// as a state, a click on a row switches (or queues while playing), the row menu keeps or deletes,
// a double-click renames, and what is refused says why.

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/states/StatesPanelLayout.h"
#include "pianoroll/states/StatesPanelPainting.h"
#include "pianoroll/states/StatesPanelState.h"
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/ProcessorSettings.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
// Runs without an audio processor unless asked. The tests that play, run a block or read the
// processor's settings pass true.
RollBench::Options statesBench (bool processor = false)
{
    RollBench::Options o;
    o.width = 1200;
    o.height = 700;
    o.withProcessor = processor;
    return o;
}

// Looks the target up in the layout as it stands at the call. A target that is not laid out gives
// an empty rectangle, which is how tests check that a row or the panel is gone. A box kept from an
// earlier call does not follow later changes to the panel.
juce::Rectangle<float> targetOf (RollBench& bench, const char* id, int index = 0)
{
    return bench.roll().surface().layout().boundsOf (id, index);
}

// Presses and releases at the centre of `box`. An empty box fails here before any press is made,
// but ASSERT in a void helper returns from the helper alone, so the calling test runs on after the
// failure.
void click (RollBench& bench, juce::Rectangle<float> box, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
            int clicks = 1)
{
    ASSERT_FALSE (box.isEmpty());
    bench.pressAt (box.getCentre().roundToInt(), mods, clicks);
    bench.release();
}

// Expects the panel to be closed beforehand. The tick after the click comes before callers look up
// targets inside the panel.
void openStates (RollBench& bench)
{
    click (bench, targetOf (bench, "statesButton"));
    bench.tick();
    ASSERT_TRUE (bench.state().panels.statesPanelOpen);
}

// Hands out the live state by reference: tests plug in their own menu through it, and see
// `renameField` become null when a rename ends.
StatesPanelState& panelOf (RollBench& bench)
{
    return bench.roll().registries().folderStates.get<StatesPanelState>();
}

// Sorted, so comparisons depend on which pitches are there and not on the order the sequence keeps
// them in.
std::vector<int> pitchesOf (RollBench& bench)
{
    std::vector<int> pitches;
    for (const auto& n : bench.sequence().copyNotes())
        pitches.push_back (n.noteNumber);
    std::sort (pitches.begin(), pitches.end());
    return pitches;
}

// A missing list or an index past the end gives an empty string, so a failed lookup shows up as a
// wrong name and not as a crash. The index must not be negative.
juce::String stateNameAt (RollBench& bench, int index)
{
    const auto list = bench.sequence().getStates();
    return list != nullptr && index < (int) list->size() ? (*list)[(size_t) index].name : juce::String();
}

/** A: one note at 60; B: 60 and 64, current. */
void twoStates (RollBench& bench)
{
    bench.addNote (60, 0.0, 1.0);
    openStates (bench);
    click (bench, targetOf (bench, "statesLog"));
    // Added between the two logs: A was stored with 60 alone, and the second log stores 60 and 64
    // as B.
    bench.addNote (64, 1.0, 1.0);
    click (bench, targetOf (bench, "statesLog"));
    bench.tick();
    // The bench's clock is moved by hand. Tests that later expect an empty toast would otherwise
    // still find the message of the second log.
    bench.clock().ms += 3000; // the log's toast has gone
}
} // namespace

TEST (StatesPanel, LogKeepsTheNotesAsANewCurrentStateWithoutAnUndoStep)
{
    RollBench bench (statesBench());
    bench.addNote (60, 0.0, 1.0);
    openStates (bench);
    // Read after the setup, so the comparison below measures the logging alone.
    const int depth = bench.undoDepth();
    click (bench, targetOf (bench, "statesLog"));
    EXPECT_EQ (bench.toast(), "Logged state A  -  keep editing, click a chip to A/B");
    // The notes do not change between these logs, yet each click makes a state of its own: equal
    // notes are not merged, and the list reaches A, B, C.
    for (int i = 0; i < 2; ++i)
        click (bench, targetOf (bench, "statesLog"));
    click (bench, targetOf (bench, "statesLog"), juce::ModifierKeys::rightButtonModifier); // a right press logs nothing
    const auto list = bench.sequence().getStates();
    ASSERT_EQ ((int) list->size(), 3);
    EXPECT_EQ (bench.sequence().currentStateId(), (*list)[2].id);
    EXPECT_EQ (bench.toast(), "Logged state C  -  keep editing, click a chip to A/B");
    EXPECT_EQ (bench.undoDepth(), depth);
    // The rows are looked up after a tick, once the panel has been laid out for the new list.
    // Index 2 is the third state.
    bench.tick();
    EXPECT_FALSE (targetOf (bench, "stateRow", 2).isEmpty()) << "a row per state";
}

// The bench starts on B (60 and 64) and switches to A (60). Undo must bring back both notes in one
// step, matching the single step counted after the click.
TEST (StatesPanel, AClickWhileStoppedSwitchesAsOneUndoStep)
{
    RollBench bench (statesBench());
    twoStates (bench);
    const int depth = bench.undoDepth();
    click (bench, targetOf (bench, "stateRow", 0));
    EXPECT_EQ (pitchesOf (bench), std::vector<int> ({ 60 }));
    EXPECT_EQ (bench.sequence().currentStateId(), (*bench.sequence().getStates())[0].id);
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    EXPECT_TRUE (bench.toast().isEmpty()) << "the notes belonged to a state: nothing to tell";

    click (bench, targetOf (bench, "stateRow", 0)); // the current state: nothing to do
    EXPECT_EQ (bench.undoDepth(), depth + 1);

    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (pitchesOf (bench), std::vector<int> ({ 60, 64 }));
}

// The same row click that switches at once when stopped must here leave the notes alone and set a
// pending id. No audio block is run in this test, so the queued switch can land only through the
// stop and the tick after it.
TEST (StatesPanel, WhilePlayingAClickQueuesAndStoppingLandsItWithoutAToast)
{
    RollBench bench (statesBench (true));
    twoStates (bench);
    const int a = (*bench.sequence().getStates())[0].id, b = (*bench.sequence().getStates())[1].id;
    bench.state().transport.playing.store (true);
    click (bench, targetOf (bench, "stateRow", 0));
    EXPECT_EQ (bench.sequence().pendingStateId(), a);
    EXPECT_EQ (pitchesOf (bench), std::vector<int> ({ 60, 64 })) << "queued, not switched";
    EXPECT_EQ (statesStatusText ("A", true, 0, true, 0), "Switching to A at the next loop");

    // A click on the current state cancels the queued switch; a second click queues again.
    click (bench, targetOf (bench, "stateRow", 1));
    // 0 means that nothing is queued. The click on B removed the queued A without switching
    // anything, so B is still current.
    EXPECT_EQ (bench.sequence().pendingStateId(), 0);
    EXPECT_EQ (bench.sequence().currentStateId(), b);
    click (bench, targetOf (bench, "stateRow", 0));
    ASSERT_EQ (bench.sequence().pendingStateId(), a);

    // The order matters: the tick has to see the transport stopped while the state is still
    // queued. It then makes the switch itself.
    bench.state().transport.playing.store (false);
    bench.tick();
    EXPECT_EQ (bench.sequence().currentStateId(), a);
    EXPECT_EQ (pitchesOf (bench), std::vector<int> ({ 60 }));
    EXPECT_TRUE (bench.toast().isEmpty());
}

TEST (StatesPanel, StatusLineTellsWhatIsQueuedAndWhereTheHostPoints)
{
    // `row` is the state the host points at, counted from 1, with 0 for none. `timing` takes the
    // same values as the timing pills: 0 at once, 1 next bar, 2 next loop.
    struct Case
    {
        const char* queued;
        bool processor;
        int row;
        bool playing;
        int timing;
        const char* text;
    };
    // The timing counts only while the host points at a row. With B queued during playback, timing
    // 1 reads "next bar" for row 2 but "next loop" for row 0. When stopped, the text names the
    // start of playback instead.
    const Case cases[] = {
        { "", false, 0, false, 0, "Click a state to switch" },
        { "", true, 3, false, 0, "DAW automation: State 3 (the numbers below)" },
        { "B", true, 0, false, 0, "Switching to B when playback starts" },
        { "B", true, 2, true, 0, "Switching to B now" },
        { "B", true, 2, true, 1, "Switching to B at the next bar" },
        { "B", true, 2, true, 2, "Switching to B at the next loop" },
        { "B", true, 0, true, 1, "Switching to B at the next loop" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (statesStatusText (c.queued, c.processor, c.row, c.playing, c.timing), c.text);
}

TEST (StatesPanel, RefusalsSayWhy)
{
    RollBench bench (statesBench());
    twoStates (bench);
    bench.state().gesture.perform.recording = true;
    click (bench, targetOf (bench, "stateRow", 0));
    EXPECT_EQ (bench.roll().currentWarningTitle(), "States are paused");
    EXPECT_EQ (bench.roll().currentWarningDetail(), "Stop recording first");
    EXPECT_EQ (pitchesOf (bench), std::vector<int> ({ 60, 64 }));
    // Cleared so that the second half meets the full list and not the recording refusal.
    bench.state().gesture.perform.recording = false;

    // Two states exist already, so six more reach the limit of 8. The click after that is the
    // ninth log: it must warn and leave the list at 8.
    for (int i = 0; i < 6; ++i)
        click (bench, targetOf (bench, "statesLog"));
    ASSERT_EQ ((int) bench.sequence().getStates()->size(), 8);
    bench.tick();
    click (bench, targetOf (bench, "statesLog"));
    EXPECT_EQ (bench.roll().currentWarningTitle(), "States are full");
    EXPECT_EQ (bench.roll().currentWarningDetail(), "8 per pattern - delete one first.");
    EXPECT_EQ ((int) bench.sequence().getStates()->size(), 8);
}

TEST (StatesPanel, RowMenuDeletesAndSwitchingAfterwardsKeepsTheNotes)
{
    RollBench bench (statesBench());
    twoStates (bench);
    std::function<void (int)> answer;
    // Takes the place of the popup: no menu opens, and the callback is kept so the test can answer
    // with an item id. Here 3 is "Keep this one", 4 deletes and 0 is a dismissed menu.
    panelOf (bench).presentMenu = [&answer] (const juce::PopupMenu&, std::function<void (int)> a) { answer = std::move (a); };

    // Deleting the current state (B) leaves the notes with no state.
    click (bench, targetOf (bench, "stateRow", 1), juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (answer != nullptr);
    EXPECT_EQ (bench.sequence().currentStateId(), (*bench.sequence().getStates())[1].id) << "a right press does not switch";
    answer (4);
    EXPECT_EQ ((int) bench.sequence().getStates()->size(), 1);
    // 0 means the notes belong to no state. The notes themselves, 60 and 64, stay in the sequence,
    // which is what the following steps build on.
    EXPECT_EQ (bench.sequence().currentStateId(), 0);

    // "Keep this one" would now drop the notes that belong to no state: refused.
    bench.tick();
    click (bench, targetOf (bench, "stateRow", 0), juce::ModifierKeys::rightButtonModifier);
    // A holds 60 alone, so keeping it would lose the 64 that no state has stored.
    answer (3);
    EXPECT_EQ (bench.roll().currentWarningTitle(), "Log your notes first");
    EXPECT_EQ (pitchesOf (bench), std::vector<int> ({ 60, 64 }));

    // Switching keeps them as a state first and says so for 3 s.
    answer (0); // a dismissed menu does nothing
    // The list grows from one to two: the loose 60 and 64 are stored as a new state at index 1,
    // then A's single note is loaded.
    click (bench, targetOf (bench, "stateRow", 0));
    EXPECT_EQ (pitchesOf (bench), std::vector<int> ({ 60 }));
    ASSERT_EQ ((int) bench.sequence().getStates()->size(), 2);
    // The name is read from the list, so the test does not depend on which letter the new state
    // was given.
    EXPECT_EQ (bench.toast(), "Your notes were kept as state " + stateNameAt (bench, 1) + " before switching");
    bench.clock().ms += 3100;
    EXPECT_TRUE (bench.toast().isEmpty());

    // "Keep this one" on the current state drops the other.
    bench.tick();
    click (bench, targetOf (bench, "stateRow", 0), juce::ModifierKeys::rightButtonModifier);
    // Not refused this time: A is current and its notes are stored, so nothing unlogged can be
    // lost.
    answer (3);
    EXPECT_EQ ((int) bench.sequence().getStates()->size(), 1);
    EXPECT_EQ (pitchesOf (bench), std::vector<int> ({ 60 }));
}

TEST (StatesPanel, DoubleClickRenamesAndABlankNameKeepsTheOld)
{
    RollBench bench (statesBench());
    twoStates (bench);
    // One box serves both double-clicks, since no state is added or removed between them and the
    // row stays where it is.
    const auto row = targetOf (bench, "stateRow", 0);
    click (bench, row, juce::ModifierKeys::leftButtonModifier, 2);
    auto& panel = panelOf (bench);
    ASSERT_NE (panel.renameField, nullptr);
    EXPECT_EQ (panel.renameField->getText(), "A");
    EXPECT_EQ (panel.renameField->getName(), "stateRename");

    panel.renameField->setText ("   ");
    // Calls the handler that Return would trigger. Spaces alone count as blank, so the field
    // closes and the name stays A.
    panel.renameField->onReturnKey();
    EXPECT_EQ (panel.renameField, nullptr);
    EXPECT_EQ (stateNameAt (bench, 0), "A");

    click (bench, row, juce::ModifierKeys::leftButtonModifier, 2);
    ASSERT_NE (panel.renameField, nullptr);
    panel.renameField->selectAll();
    // The 40 characters go in at the caret, replacing the selected old name, and are cut to 24.
    panel.renameField->insertTextAtCaret ("Verse with a very long name that goes on");
    EXPECT_EQ (panel.renameField->getText().length(), 24) << "at most 24 characters";
    panel.renameField->setText ("Verse");
    // A press elsewhere in the panel commits the open field first.
    click (bench, targetOf (bench, "statesHelp"));
    EXPECT_EQ (stateNameAt (bench, 0), "Verse");
    EXPECT_TRUE (panel.dawHelpOpen);
    // The condition is never true, so messages run until the limit given, while the bench still
    // exists to receive them.
    glimmerkey::test::runMessagesUntil ([] { return false; }, 5);
}

TEST (StatesPanel, ShowingAnotherPatternDropsAnOpenRenameUnstored)
{
    RollBench bench (statesBench());
    twoStates (bench);
    // Another pattern whose first state has the same id as this sketch's first state.
    glimmerkey::model::NoteSequence pattern;
    glimmerkey::model::NoteData n;
    n.noteNumber = 67;
    n.lengthBeats = 1.0;
    pattern.addNote (n);
    // The equal ids are what give this test its force. A rename stored by id after the change of
    // pattern would then find a state here and overwrite its name; with different ids the mistake
    // would go unseen.
    ASSERT_EQ (pattern.logCurrentAsState ({}), bench.sequence().getStates()->front().id);

    click (bench, targetOf (bench, "stateRow", 0), juce::ModifierKeys::leftButtonModifier, 2);
    auto& panel = panelOf (bench);
    ASSERT_NE (panel.renameField, nullptr);
    panel.renameField->setText ("Verse");
    glimmerkey::test::writeReviewPicture (bench.render(), "states-panel-renaming.png");

    bench.roll().setCurrentModel (&pattern, 0.0);
    // If the field outlived the change of pattern, this fires its commit so that a name stored in
    // the wrong place shows up in the checks below.
    if (panel.renameField != nullptr)
        panel.renameField->onReturnKey(); // what the user's Return would store
    EXPECT_EQ (panel.renameField, nullptr);
    // -1 means that no state is being renamed.
    EXPECT_EQ (panel.renamingStateId, -1);
    EXPECT_EQ (pattern.getStates()->front().name, "A") << "the other pattern's state keeps its name";
    EXPECT_EQ (stateNameAt (bench, 0), "A");
    // `pattern` was declared after `bench`, so it is destroyed first. The roll must point back at
    // the bench's own sequence before that, or it would be left holding a dead pattern.
    bench.roll().setCurrentModel (&bench.sequence(), 0.0);
    glimmerkey::test::runMessagesUntil ([] { return false; }, 5);
}

TEST (StatesPanel, TimingPillsSetWhenHostSwitchesLand)
{
    RollBench bench (statesBench (true));
    openStates (bench);
    const char* const toasts[] = { "DAW switches land instantly (notes in progress are picked up)",
                                   "DAW switches land on the next bar line", "DAW switches land at the next loop" };
    // Starts at 2, so a setting that merely stayed at 0 fails on the first pass. The pill's index
    // is also the stored value and the index of its toast.
    for (int i : { 2, 1, 0 })
    {
        click (bench, targetOf (bench, "statesTiming", i));
        EXPECT_EQ (bench.processor()->processorSettings().stateAutoTiming.load(), i);
        EXPECT_EQ (bench.toast(), toasts[i]);
    }
}

TEST (StatesPanel, ThePanelIsDrawnWhileOpenAndTakesNoPressOnceClosed)
{
    RollBench bench (statesBench());
    twoStates (bench);
    const auto box = bench.roll().surface().layout().statesPanel;
    ASSERT_FALSE (box.isEmpty());
    EXPECT_TRUE (bench.paintReport().contains ("drawStatesPanel"));
    // The panel's body shows where the grid would be.
    const auto image = bench.render();
    // Four pixels in from the left edge at half height, a point on the panel's own background,
    // which has to be dark.
    const auto inside = image.getPixelAt (box.getX() + 4, box.getCentreY());
    EXPECT_LT (inside.getBrightness(), 0.2f);

    click (bench, targetOf (bench, "statesClose"));
    EXPECT_FALSE (bench.state().panels.statesPanelOpen);
    // The layout is empty straight after the click, with no tick between. With no box left for the
    // panel or its rows, a press there has nothing of the panel to hit.
    EXPECT_TRUE (bench.roll().surface().layout().statesPanel.isEmpty());
    EXPECT_TRUE (targetOf (bench, "stateRow", 0).isEmpty());
}

// Calls the layout function directly with a state count and a help flag, so no states need
// logging. Two extra rows add 56 pixels, 28 each, and the help box adds 78 whatever the rows take.
TEST (StatesPanel, LayoutGrowsWithTheStatesAndTheHelpBox)
{
    RollBench bench (statesBench());
    const auto g = bench.geometry();
    const auto none = statesPanelLayout (g, 0, false), one = statesPanelLayout (g, 1, false);
    const auto three = statesPanelLayout (g, 3, false), help = statesPanelLayout (g, 3, true);
    EXPECT_EQ (none.panel.getHeight(), one.panel.getHeight()) << "an empty list is as tall as one state";
    EXPECT_FLOAT_EQ (three.panel.getHeight() - one.panel.getHeight(), 56.0f);
    EXPECT_FLOAT_EQ (help.panel.getHeight() - three.panel.getHeight(), 78.0f);
    EXPECT_FLOAT_EQ (three.panel.getWidth(), 300.0f);
    EXPECT_TRUE (none.rows.empty());
    EXPECT_FALSE (none.emptyBox.isEmpty());
    EXPECT_GE (three.panel.getY(), g.noteGridArea().getY() + 8.0f);
}

TEST (StatesPanel, ASwitchThatPlaybackMadeIsShownAtTheNextTick)
{
    RollBench bench (statesBench (true));
    twoStates (bench);
    const int a = (*bench.sequence().getStates())[0].id;
    bench.state().transport.playing.store (true);
    click (bench, targetOf (bench, "stateRow", 0));
    ASSERT_EQ (bench.sequence().pendingStateId(), a);
    // Playback reaches the queued notes in this block, and the tick after it brings the sequence
    // into line. `playing` stays true until the checks are done, so the switch cannot be credited
    // to the stopping path.
    bench.midiOut(); // a block that changes over to the queued notes
    bench.tick();
    EXPECT_EQ (bench.sequence().currentStateId(), a) << "the roll made the switch playback landed, while still playing";
    EXPECT_EQ (pitchesOf (bench), std::vector<int> ({ 60 }));
    bench.state().transport.playing.store (false);
}

// The current state's picture is drawn again after each edit while the panel is open: it was
// drawn from a copy of every note of the sketch, curves and all, made for each picture (a whole
// big sketch's worth of memory in one block, after every edit). It reads the roll's notes where
// they are now.
TEST (StatesPanel, TheCurrentStatesPictureAfterAnEditIsDrawnWithoutACopyOfTheNotes)
{
    RollBench bench (statesBench());
    constexpr int count = 3000;
    glimmerkey::model::NoteSequence::NoteList notes;
    for (int i = 0; i < count; ++i)
    {
        glimmerkey::model::NoteData n;
        // Pitches run from 40 to 79 and repeat every 40 notes. The note added later, at 90, lies
        // outside that range.
        n.noteNumber = 40 + i % 40;
        n.startBeat = i * 0.25;
        n.lengthBeats = 0.25;
        notes.push_back (n);
    }
    bench.sequence().replaceAllNotesWithNewIds (std::move (notes));
    bench.tick();
    openStates (bench);
    click (bench, targetOf (bench, "statesLog"));
    bench.tick();
    const auto box = bench.roll().surface().layout().statesPanel;
    ASSERT_FALSE (box.isEmpty());
    // A first paint outside the measurement, so what is watched below is the repaint after an edit
    // and not the panel's first drawing.
    bench.render (box);

    bench.addNote (90, 1.0, 1.0);
    bench.tick();
    // Taken after the edit and its tick but before the paint. The version must differ afterwards,
    // which proves that the watched paint really drew the picture again; a paint that skipped it
    // would pass the size check for nothing.
    const auto drawnFor = panelOf (bench).currentThumbnailVersion;
    std::size_t largest = 0;
    juce::Image picture;
    {
        // The braces limit the watch to this one render. `picture` and `largest` live outside them
        // because they are needed after it ends.
        const glimmerkey::testsupport::LargestAllocation watched;
        picture = bench.render (box);
        largest = watched.bytes();
    }
    EXPECT_NE (panelOf (bench).currentThumbnailVersion, drawnFor) << "the edit's picture was drawn";
    EXPECT_TRUE (panelOf (bench).currentThumbnail.isValid());
    // The limit is the size of 750 notes, a quarter of the sketch. A copy of all the notes in one
    // block would be about four times that and fail.
    EXPECT_LT (largest, count * sizeof (glimmerkey::model::NoteData) / 4) << "the largest block the paint took";
    glimmerkey::test::writeReviewPicture (picture, "states-panel-current-picture-after-an-edit.png");
}
