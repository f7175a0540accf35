// The chop dialog makes its preview in a job, and the message thread takes the chopped notes in
// when the job ends, whatever the user is doing in the roll meanwhile. Every allocation on the
// message thread's side of that (the preview asked for, the preview taken in afterwards, the
// window's tick, Save) is failed in turn: none may let the exception out of
// the message loop, which would end the app with every unsaved change. A refused step leaves the
// sketch as it played and both undo stacks as they were; with memory there again the dialog
// previews every note and Cancel gives them back as they were.
#include "dialogs/chop/ChopDialog.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "support/AllocationCounter.h"
#include "support/BentSketch.h"
#include "support/HeldJobs.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

using namespace glimmerkey;

namespace
{
using NoteList = model::NoteSequence::NoteList;

/** The window over a sketch of bent notes, every one selected, with the chop dialog open on them
    and its preview job held, as a big chop keeps it running while the user goes on. */
struct ChopPreviewOutOfMemory : ::testing::Test
{
    test::HeldJobs jobs; // outlives the window, as the window's pool does
    test::EditorBench bench { [this] {
        test::EditorBench::Options options;
        options.jobs = &jobs;
        return options;
    }() };
    model::NoteSequence& sequence = bench.processor().getMainSequence();
    PianoRollEditor& roll = bench.views().roll;
    dialogs::ChopDialog* dialog = nullptr;
    NoteList opened; ///< the notes as the dialog opened on them

    ChopPreviewOutOfMemory()
    {
        NoteList notes;
        for (int i = 0; i < 400; ++i)
            notes.push_back (benchsupport::bentNote (i));
        sequence.setNotesWithNewIds (notes);
        sequence.clearHistory();
        bench.tick (2);
        bench.input().pressKey (juce::KeyPress ('A', juce::ModifierKeys::ctrlModifier, 0), &roll);
        bench.tick();
        opened = sequence.copyNotes();
        jobs.holding = true;
        bench.input().pressKey (juce::KeyPress ('K', juce::ModifierKeys::ctrlModifier, 0), &roll);
        dialog = pianoroll::chopSession::openDialog (roll.editSessions());
    }

    /** Starts another preview with memory there (a new setting) and runs its job: its completion waits. */
    void previewAgain (int slices)
    {
        dialog->slicesSlider.setValue (slices, juce::sendNotificationSync);
        jobs.runJobs();
    }
};

/** What a refused step must keep: the notes as they play and both undo stacks. */
struct Kept
{
    NoteList notes;
    int undo = 0, redo = 0;
    static Kept of (const model::NoteSequence& s) { return { s.copyNotes(), s.undoDepth(), s.redoDepth() }; }
};

/** Runs `step` with its `skipped`-th allocation failing, for skipped = 0, 1, 2... until it runs
    through; `prepare` runs first each time with memory there. An exception that leaves the step is
    a failure (in the app it ends the process). Each refusal must leave what `expectKept` checks.
    Returns how many allocations were failed. */
int failEachAllocationOf (const std::function<void()>& prepare, const std::function<void()>& step,
                          const std::function<void (int skipped)>& expectKept)
{
    for (int skipped = 0; skipped < 200000; ++skipped)
    {
        prepare();
        bool failed = false;
        {
            testsupport::FailingAllocationAt failing (skipped);
            try
            {
                step();
            }
            catch (const std::bad_alloc&)
            {
                ADD_FAILURE() << "std::bad_alloc left the message thread's work at allocation " << skipped;
                return skipped;
            }
            failed = failing.failed();
        }
        if (! failed)
            return skipped;
        expectKept (skipped);
        if (::testing::Test::HasFailure())
            return skipped;
    }
    ADD_FAILURE() << "the step never ran through";
    return 0;
}
} // namespace

TEST_F (ChopPreviewOutOfMemory, EveryStepOfAChopPreviewThatRunsOutOfMemoryIsRefusedAndTheAppGoesOn)
{
    ASSERT_NE (dialog, nullptr) << "Ctrl+K opened no chop dialog";
    jobs.runAndDeliver(); // the first preview shows
    int slices = 5;
    const auto nextSlices = [&] { return slices = slices == 5 ? 6 : 5; };
    Kept before;
    struct Case
    {
        const char* step;
        std::function<void()> prepare; ///< runs with memory there
        std::function<void()> run;
    };
    const Case cases[] = {
        // The dialog's controls call in from outside the roll's input.
        { "a preview the dialog asks for starts a chop", [&] {
              jobs.held.clear();
              dialog->slicesSlider.setValue (nextSlices(), juce::dontSendNotification);
          },
          [&] { dialog->onPreview ({}); } },
        // The job ends later, from the message loop.
        { "the chop taken in when its job ends", [&] {
              jobs.held.clear();
              previewAgain (nextSlices());
          },
          [&] {
              jobs.deliver();
              bench.tick();
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.step);
        failEachAllocationOf (
            [&] {
                c.prepare();
                before = Kept::of (sequence);
            },
            c.run,
            [&] (int skipped) {
                // Refused, what played stays; taken, the new chop shows on every note. The stacks
                // never move while the dialog is open.
                const auto after = Kept::of (sequence);
                EXPECT_EQ (after.undo, before.undo) << "at allocation " << skipped;
                EXPECT_EQ (after.redo, before.redo) << "at allocation " << skipped;
                bool allNew = true;
                for (const auto& n : after.notes)
                    allNew = allNew && n.chopOn && n.chop.slices == slices;
                EXPECT_TRUE (after.notes == before.notes || allNew) << "a half-taken chop at allocation " << skipped;
            });
        ASSERT_FALSE (HasFailure());
        ASSERT_NE (pianoroll::chopSession::openDialog (roll.editSessions()), nullptr) << "the dialog stays open";
    }
    // With memory there again a new setting previews every note (a refusal on the way must not
    // leave the notes looking edited beside the dialog), and Cancel gives them back.
    jobs.held.clear();
    previewAgain (nextSlices());
    jobs.deliver();
    for (const auto& n : sequence.copyNotes())
        ASSERT_TRUE (n.chopOn && n.chop.slices == slices) << "note " << n.id << " kept an older preview";
    test::writeReviewPicture (bench.render(), "chop-preview-after-out-of-memory.png");
    dialog->cancelButton.onClick();
    test::runPostedMessages();
    EXPECT_EQ (sequence.copyNotes(), opened) << "Cancel left notes chopped";
    EXPECT_EQ (sequence.undoDepth(), 0);
}

// Save chops in a job too: one that cannot be started for lack of memory leaves the dialog
// open on its preview, and Save works once memory is there again.
TEST_F (ChopPreviewOutOfMemory, ASaveThatCannotStartForLackOfMemoryLeavesTheDialogToSaveAgain)
{
    ASSERT_NE (dialog, nullptr) << "Ctrl+K opened no chop dialog";
    jobs.runAndDeliver();
    jobs.holding = false; // Save's chop and its completion run at once
    const auto before = Kept::of (sequence);
    const auto save = [&] {
        // Once a Save has gone through there is no dialog left to press it in.
        if (auto* open = pianoroll::chopSession::openDialog (roll.editSessions()))
            open->onSave();
    };
    failEachAllocationOf ([] {}, save,
                          [&] (int skipped) {
                              // Refused, the dialog stays on its preview; kept (what failed came
                              // after the step was recorded), the dialog has gone.
                              const auto after = Kept::of (sequence);
                              const bool saved = pianoroll::chopSession::openDialog (roll.editSessions()) == nullptr;
                              EXPECT_EQ (after.notes, before.notes) << "at allocation " << skipped;
                              EXPECT_EQ (after.redo, before.redo) << "at allocation " << skipped;
                              EXPECT_EQ (after.undo, before.undo + (saved ? 1 : 0)) << "at allocation " << skipped;
                          });
    test::runPostedMessages();
    EXPECT_EQ (pianoroll::chopSession::openDialog (roll.editSessions()), nullptr) << "Save closed the dialog";
    EXPECT_EQ (sequence.undoDepth(), before.undo + 1) << "Save kept the chop as one step";
}
