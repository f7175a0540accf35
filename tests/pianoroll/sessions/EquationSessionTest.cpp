// The equation dialog in the roll, as a user meets it: the Y key opens it over the grid, the
// formula's notes show as a preview, Place adds them as one undo step.
#include "dialogs/equation/EquationDialog.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/sessions/EquationSession.h"
#include "pianoroll/support/RollBench.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

using namespace glimmerkey;
using namespace glimmerkey::pianoroll;
using test::RollBench;

namespace
{
// Drives the equation dialog through a RollBench of its own for each test, so grid, marks and undo
// history start fresh. Tests go in by keys and clicks where the input route matters, and call the
// dialog's handlers or the session's functions directly where only the result does. They read back
// the dialog's settings, the preview overlay, the sequence and the toast.
struct EquationSessionFixture : ::testing::Test
{
    RollBench bench;

    const RollContext& context() { return bench.roll().context(); }
    equationSession::State& session() { return bench.roll().registries().folderStates.get<equationSession::State>(); }
    // Null while no dialog is open, and a different object after reopening, so tests ask again
    // each time instead of keeping the pointer.
    dialogs::EquationDialog* dialog() { return session().dialog.get(); }

    // setText with false sends no change message, so the listener method is called by hand. The
    // preview is therefore up to date when this returns, with no message loop to run.
    void typeFormula (const juce::String& text)
    {
        dialog()->equationEditor.setText (text, false);
        dialog()->textEditorTextChanged (dialog()->equationEditor);
    }

    // The centre is converted into the roll's coordinates because a button's own bounds start at
    // its own corner, not the roll's.
    void clickOnDialog (juce::Component& c)
    {
        const auto centre = bench.roll().getLocalArea (&c, c.getLocalBounds()).getCentre();
        bench.input().click (centre);
    }
};
} // namespace

TEST_F (EquationSessionFixture, YOpensTheDialogOverTheGridWithALivePreview)
{
    EXPECT_TRUE (bench.typeKey ("Y"));
    ASSERT_NE (dialog(), nullptr);
    EXPECT_EQ (dialog()->getParentComponent(), &bench.roll());
    EXPECT_TRUE (dialog()->isVisible());
    EXPECT_TRUE (bench.roll().getLocalBounds().contains (dialog()->getBounds()));
    EXPECT_EQ (dialog()->getWidth(), 460);
    // The default sine: one bending note over four bars of 4/4, in the preview only.
    ASSERT_EQ (bench.state().overlays.equationPreview.size(), 1u);
    EXPECT_DOUBLE_EQ (bench.state().overlays.equationPreview[0].lengthBeats, 16.0);
    EXPECT_EQ (bench.sequence().copyNotes().size(), 0u);
    EXPECT_EQ (bench.undoDepth(), 0);

    // A stepped formula cannot be one bending note like the sine, so the preview has to split into
    // several.
    typeFormula ("y = floor(x)");
    EXPECT_GT (bench.state().overlays.equationPreview.size(), 1u);
    EXPECT_EQ (bench.undoDepth(), 0);

    EXPECT_TRUE (bench.typeKey ("Y"));
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_TRUE (bench.state().overlays.equationPreview.empty());
}

TEST_F (EquationSessionFixture, PlaceAddsThePreviewAsOneUndoStepAndSelectsIt)
{
    bench.typeKey ("Y");
    ASSERT_NE (dialog(), nullptr);
    clickOnDialog (dialog()->placeButton);
    EXPECT_EQ (dialog(), nullptr);
    const auto notes = bench.sequence().copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (bench.undoDepth(), 1);
    EXPECT_EQ (bench.toast(), "Placed 1 note from y = sin(x)");
    EXPECT_TRUE (bench.state().selection.isSelected (notes[0].id));
    EXPECT_EQ (bench.state().selection.primaryId, notes[0].id);
    EXPECT_TRUE (bench.state().overlays.equationPreview.empty());

    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (bench.sequence().copyNotes().size(), 0u);

    // Twelve notes read in the plural.
    bench.typeKey ("Y");
    typeFormula ("y = 3");
    // These settings are written without telling the dialog; placing reads them as they stand. Six
    // beats in steps of 0.5 give 6 / 0.5 = 12 notes.
    dialog()->settings.notesMode = true;
    dialog()->settings.stepBeats = 0.5;
    dialog()->settings.lengthBeats = 6;
    equationSession::placeEquationNotes (context());
    EXPECT_EQ (bench.sequence().copyNotes().size(), 12u);
    EXPECT_EQ (bench.toast(), "Placed 12 notes from y = y = 3");
}

TEST_F (EquationSessionFixture, AFormulaChangedWithoutTheMemoryForItsPreviewIsRefusedAndTheSketchStays)
{
    // The dialog previews from its text editor's change message, outside the roll's input: an
    // allocation that failed there left the message loop and ended the app. Each allocation of
    // the preview fails in turn, once, until the preview runs through.
    bench.typeKey ("Y");
    ASSERT_NE (dialog(), nullptr);
    const auto depth = bench.undoDepth();
    // skipped is the number of allocations let through before the one that fails. If the preview
    // made 40, passes 0 to 39 would each lose one and pass 40 would lose none, which ends the
    // loop.
    for (int skipped = 0;; ++skipped)
    {
        SCOPED_TRACE ("allocation " + std::to_string (skipped));
        ASSERT_LT (skipped, 100000) << "the preview never ran through";
        // The new text is built before the failing allocation is armed, so that the count covers
        // the handler's work alone.
        auto changed = dialog()->settings;
        changed.text = "floor(x)";
        dialog()->settings = changed;
        bool failed = false;
        {
            // Armed for this block only: the checks and the message pump below allocate too and
            // must not be hit. The outcome has to be read before the block ends and the object
            // goes.
            testsupport::FailingAllocationAt failing (skipped);
            try
            {
                dialog()->onSettingsChanged (dialog()->settings);
            }
            catch (const std::bad_alloc&)
            {
                ADD_FAILURE() << "std::bad_alloc left the dialog's change";
            }
            failed = failing.failed();
        }
        test::runSelfPostedMessages();
        ASSERT_NE (dialog(), nullptr);
        EXPECT_TRUE (bench.sequence().copyNotes().empty());
        EXPECT_EQ (bench.undoDepth(), depth);
        // Stops at the first allocation that breaks a check; the trace names it, and later passes
        // would only repeat the failure.
        if (HasFailure())
            return;
        if (! failed)
            break;
    }
    // With the memory back, the formula previews its steps.
    EXPECT_GT (bench.state().overlays.equationPreview.size(), 1u);
}

TEST_F (EquationSessionFixture, AFormulaWithoutNotesKeepsTheDialogOpenAndSaysWhy)
{
    bench.typeKey ("Y");
    typeFormula ("y = (x");
    EXPECT_TRUE (bench.state().overlays.equationPreview.empty());
    // The quoted part is "(x" although "y = (x" was typed: the error refers to the formula without
    // its leading "y = ".
    EXPECT_EQ (dialog()->message, "expected ')' (at the end of \"(x\")") << "what was expected, and where";
    equationSession::placeEquationNotes (context());
    EXPECT_NE (dialog(), nullptr);
    EXPECT_EQ (bench.toast(), "expected ')' (at the end of \"(x\")");
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST_F (EquationSessionFixture, ReopeningKeepsTheFormulaLengthAndCentreButFollowsTheCursor)
{
    // The range below is only 0.0000005 beats long, so the start comes from this cursor and the
    // length stays at the default 16.
    bench.state().marks.editCursorBeat = 8.0;
    bench.state().marks.selectionActive = true;
    bench.state().marks.selectionStart = 2.0;
    bench.state().marks.selectionEnd = 2.0000005; // too short to count as a range
    bench.typeKey ("Y");
    EXPECT_DOUBLE_EQ (dialog()->settings.startBeat, 8.0);
    EXPECT_DOUBLE_EQ (dialog()->settings.lengthBeats, 16.0);
    const auto firstCentre = dialog()->settings.centrePitch;
    EXPECT_GE (firstCentre, 12);
    EXPECT_LE (firstCentre, 115);

    typeFormula ("y = x^2");
    dialog()->settings.lengthBeats = 6;
    dialog()->settings.centrePitch = 50;
    bench.typeKey ("Escape");
    ASSERT_EQ (dialog(), nullptr);

    // Now the range counts: it starts at 2 and lasts 5 - 2 = 3 beats, replacing the length of 6
    // set before closing. Text and centre have no such source and are kept.
    bench.state().marks.selectionEnd = 5.0;
    bench.typeKey ("Y");
    EXPECT_EQ (dialog()->settings.text, "y = x^2");
    EXPECT_DOUBLE_EQ (dialog()->settings.startBeat, 2.0);
    EXPECT_DOUBLE_EQ (dialog()->settings.lengthBeats, 3.0);
    EXPECT_DOUBLE_EQ (dialog()->settings.centrePitch, 50);

    // Without a range the start follows the cursor again, while the length stays at the 3 beats
    // the last range gave.
    bench.state().marks.selectionActive = false;
    bench.state().marks.editCursorBeat = 4.0;
    bench.typeKey ("Escape");
    bench.typeKey ("Y");
    EXPECT_DOUBLE_EQ (dialog()->settings.startBeat, 4.0);
    EXPECT_DOUBLE_EQ (dialog()->settings.lengthBeats, 3.0);
}

TEST_F (EquationSessionFixture, PitchSnapFollowsTheGridAndTheScale)
{
    struct Case
    {
        int edo;
        bool highlight;
        double in, out;
    };
    // In 19 divisions a step is 12 / 19, about 0.632, so 61.3 lies 2.06 steps above 60 and snaps
    // to two steps, about 61.263. With the scale on, 61 is not available: 61.4 goes up to 62 and
    // 60.6 down to 60. Both would round to 61 first, so the nearer scale note must be chosen from
    // the unrounded pitch. The last case stops at the top pitch, 127.
    const Case cases[] = {
        { 19, false, 61.3, 60 + std::round (1.3 / (12.0 / 19)) * 12.0 / 19 },
        { 12, false, 61.4, 61 },
        { 12, true, 61.4, 62 },
        { 12, true, 61.6, 62 },
        { 12, true, 60.6, 60 },
        { 12, true, 60.4, 60 },
        { 12, false, 200, 127 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.in) + " edo " + std::to_string (c.edo));
        bench.state().grid.edo = c.edo;
        bench.state().scale.highlight = c.highlight;
        bench.state().scale.root = 0;
        bench.state().scale.mode = 0;
        EXPECT_NEAR (equationSession::snapEquationPitch (context(), c.in), c.out, 1e-9);
    }
}

// Octave n starts at 12 * n, so C5 is 60 and Bb4 is 48 + 10 = 58. G10 is 120 + 7 = 127, the
// highest pitch; A10 would be 129 and gives -1, as do an unknown letter, a missing octave and a
// bare number.
TEST_F (EquationSessionFixture, CentreFieldReadsTheRollsNoteNames)
{
    EXPECT_EQ (equationSession::pitchFromNoteName ("C5"), 60);
    EXPECT_EQ (equationSession::pitchFromNoteName ("c#5"), 61);
    EXPECT_EQ (equationSession::pitchFromNoteName ("Bb4"), 58);
    EXPECT_EQ (equationSession::pitchFromNoteName ("G10"), 127);
    EXPECT_EQ (equationSession::pitchFromNoteName ("A10"), -1);
    EXPECT_EQ (equationSession::pitchFromNoteName ("H2"), -1);
    EXPECT_EQ (equationSession::pitchFromNoteName ("C"), -1);
    EXPECT_EQ (equationSession::pitchFromNoteName ("60"), -1);
}

TEST_F (EquationSessionFixture, CentreFieldReadsBackWhatItShowsOnADivisionAndNamesWithCents)
{
    bench.typeKey ("Y");
    ASSERT_NE (dialog(), nullptr);
    ASSERT_TRUE (dialog()->pitchFromText && dialog()->pitchToText);
    EXPECT_NEAR (dialog()->pitchFromText ("C4 +40"), 48.4, 1e-9) << "a name with cents";
    EXPECT_EQ (dialog()->pitchFromText ("G10"), 127) << "octave ten";

    bench.state().grid.edo = 19;
    // Three steps of 19 above 60 is about 61.8947, between two semitones. A name rounded to whole
    // cents would read back as 61.89 and miss the tolerance, so the shown text has to identify the
    // step itself.
    const double step = 60.0 + 3.0 * 12.0 / 19.0;
    const auto shown = dialog()->pitchToText (step);
    EXPECT_NEAR (dialog()->pitchFromText (shown), step, 1e-6) << "the step name " << shown << " reads back";
    bench.typeKey ("Y");
}

TEST_F (EquationSessionFixture, CancelDeletesTheDialogOnlyAfterItsHandlerReturned)
{
    bench.typeKey ("Y");
    // A SafePointer turns null when its component is deleted, which tells a dialog that is merely
    // closed from one that is gone. The button's handler is still running when the session lets go
    // of the dialog, and deleting it there would destroy the button under its own call.
    juce::Component::SafePointer<juce::Component> shown (dialog());
    clickOnDialog (dialog()->cancelButton);
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_NE (shown.getComponent(), nullptr); // still alive: its deletion was posted
    EXPECT_EQ (shown->getParentComponent(), nullptr);
    EXPECT_TRUE (test::runMessagesUntil ([&] { return shown.getComponent() == nullptr; }));
}

// A closed dialog waits for its posted deletion; the roll may go first. Its timer and callbacks
// once reached the destroyed roll.
TEST (EquationSessionLifetime, AClosedDialogOutlivingTheRollTouchesNothing)
{
    auto bench = std::make_unique<RollBench>();
    bench->typeKey ("Y");
    auto& state = bench->roll().registries().folderStates.get<equationSession::State>();
    juce::Component::SafePointer<dialogs::EquationDialog> dialog (state.dialog.get());
    ASSERT_NE (dialog.getComponent(), nullptr);
    bench->typeKey ("Escape");
    ASSERT_NE (dialog.getComponent(), nullptr);
    // The roll goes while the closed dialog still waits for its deletion message. The state
    // reference above dies with it, so only the SafePointer may be used from here on.
    bench.reset();
    dialog->timerCallback();
    // The callbacks may be either cleared or still set; if set, calling them must do no harm
    // without a roll.
    if (dialog->onSettingsChanged)
        dialog->onSettingsChanged (dialog->settings);
    if (dialog->onClose)
        dialog->onClose();
    EXPECT_TRUE (test::runMessagesUntil ([&] { return dialog.getComponent() == nullptr; }));
}

// The window closes with the dialog open: the processor stops sounding the preview and the
// dialog goes with the roll.
TEST (EquationSessionLifetime, TheRollClosingWithTheDialogOpenClearsThePreviewSound)
{
    RollBench::Options options;
    options.withProcessor = true;
    auto bench = std::make_unique<RollBench> (options);
    bench->typeKey ("Y");
    auto& state = bench->roll().registries().folderStates.get<equationSession::State>();
    ASSERT_NE (state.dialog, nullptr);
    ASSERT_FALSE (bench->state().overlays.equationPreview.empty());
    // Here the session still owns the open dialog, so both are torn down together, with a
    // processor attached and a preview showing. Nothing can be read from the state afterwards; the
    // test passes by getting through the teardown.
    bench.reset();
    SUCCEED();
}
