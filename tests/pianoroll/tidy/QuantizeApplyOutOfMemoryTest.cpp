// Q with the quantize dialog open applies it, from the roll's keys. Near the memory limit that
// Apply must be refused with the roll's warning, never end the app: every allocation of it is
// failed in turn, once (a moment without room) and from there on (the room gone for good, so the
// paths that cancel the step and put the previews back find none either). A refused Apply leaves
// both undo stacks as they were (and, failing once, the sketch on its preview with the dialog
// open); one that runs through keeps the quantized notes as exactly one undo step.
#include "dialogs/tidy/QuantizeDialog.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tidy/QuantizeSession.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
namespace qs = glimmerkey::pianoroll::quantizeSession;

namespace
{
using NoteList = std::vector<model::NoteData>;

/** Curved notes off the grid, every one selected, the quantize dialog open on them and its
    preview shown. */
struct QuantizeApplyOutOfMemory : ::testing::Test
{
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    pianoroll::RollSessions& sessions = bench.roll().editSessions();
    NoteList opened, firstPreview;

    QuantizeApplyOutOfMemory()
    {
        NoteList notes;
        for (int i = 0; i < 24; ++i)
            notes.push_back (test::sessions::curvedNote (60 + i % 7, 0.13 + i * 0.61));
        sequence.replaceAllNotesWithNewIds (std::move (notes));
        sequence.clearHistory();
        bench.tick();
        opened = sequence.copyNotes();
    }

    /** Selects every note and opens the dialog by its key; its first preview moves them. */
    void openDialog()
    {
        for (const auto& n : sequence.copyNotes())
            bench.state().selection.notes.insert (n.id);
        bench.tick();
        ASSERT_TRUE (bench.typeKey ("Shift+Q"));
        ASSERT_NE (qs::openDialog (sessions), nullptr) << "Shift+Q opened no quantize dialog";
        ASSERT_NE (sequence.copyNotes(), opened) << "the quantize previewed nothing";
        firstPreview = sequence.copyNotes();
    }

    /** Types Q under `Failing` (a FailingAllocationAt or FailingAllocationsFrom) set at each
        allocation in turn until the Apply runs through; nothing may leave the key, and each
        refusal must keep the stacks and the dialog (and, with `keepsPreview`, the sketch as
        previewed). Returns how many allocations were refused. */
    template <typename Failing>
    int walkTheApply (bool keepsPreview)
    {
        for (int skipped = 0; skipped < 200000; ++skipped)
        {
            SCOPED_TRACE ("allocation " + std::to_string (skipped));
            // A dialog left without its whole preview (no room to show it again) starts afresh
            // on the notes as first opened.
            if (auto* open = qs::openDialog (sessions); open != nullptr && sequence.copyNotes() != firstPreview)
            {
                open->onCancel();
                test::runSelfPostedMessages();
                sequence.replaceNotes (opened);
                sequence.clearHistory();
                bench.tick();
            }
            if (qs::openDialog (sessions) == nullptr)
                openDialog();
            if (HasFatalFailure())
                return skipped;
            const auto previewed = sequence.copyNotes();
            const int undo = sequence.undoDepth(), redo = sequence.redoDepth();
            // As the window's peer hands the roll a typed q.
            const juce::KeyPress q ('q', {}, 'q');
            bool failed = false;
            {
                Failing failing (skipped);
                try
                {
                    bench.roll().keyPressed (q);
                }
                catch (const std::bad_alloc&)
                {
                    ADD_FAILURE() << "std::bad_alloc left the Q key";
                    return skipped;
                }
                failed = failing.failed();
            }
            test::runSelfPostedMessages();
            bench.tick();
            if (qs::openDialog (sessions) != nullptr)
            {
                // Refused: nothing recorded, the sketch as it was; with the memory gone for good
                // the preview may find no room to be shown again, and the notes are as the
                // dialog opened on them (as its Cancel would leave them).
                EXPECT_TRUE (failed) << "the dialog stayed after an Apply that had all its memory";
                const auto now = sequence.copyNotes();
                // With the memory gone for good the preview may find no room to be shown again:
                // the notes are then as the dialog opened on them.
                if (keepsPreview)
                    EXPECT_EQ (now, previewed) << "a refused Apply changed the sketch";
                else
                    EXPECT_TRUE (now == previewed || now == opened)
                        << "a refused Apply left the dialog on notes that are neither its preview nor the notes it opened on";
                EXPECT_EQ (sequence.undoDepth(), undo);
                EXPECT_EQ (sequence.redoDepth(), redo);
                if (HasFailure())
                    return skipped;
                continue;
            }
            // Closed with the memory gone for good after the step was refused: nothing recorded.
            if (! keepsPreview && sequence.undoDepth() == undo)
            {
                EXPECT_EQ (sequence.redoDepth(), redo);
                EXPECT_EQ (sequence.copyNotes(), opened) << "the dialog closed with no step and the notes not as it opened on them";
                if (HasFailure())
                    return skipped;
                continue;
            }
            // Applied (an allocation that failed after the step was kept changes nothing of it):
            // one undo step holding the quantized notes, which undo takes back to the opening.
            if (keepsPreview)
                EXPECT_EQ (sequence.copyNotes(), previewed);
            EXPECT_EQ (sequence.undoDepth(), undo + 1);
            sequence.undo();
            bench.tick();
            if (keepsPreview)
                EXPECT_EQ (sequence.copyNotes(), opened);
            if (HasFailure() || ! failed)
                return skipped;
        }
        ADD_FAILURE() << "the Apply never ran through";
        return 0;
    }
};
} // namespace

TEST_F (QuantizeApplyOutOfMemory, QWithTheDialogOpenIsRefusedAtEveryAllocationThatFailsOnce)
{
    openDialog();
    ASSERT_FALSE (HasFatalFailure());
    EXPECT_GT (walkTheApply<testsupport::FailingAllocationAt> (true), 0);
}

// With the memory gone for good a refused Apply may leave the dialog without its preview, and the
// walk then opens it afresh: a dialog opened after such a refusal must preview again.
TEST_F (QuantizeApplyOutOfMemory, QWithTheDialogOpenIsRefusedWhenTheMemoryRunsOutForGood)
{
    openDialog();
    ASSERT_FALSE (HasFatalFailure());
    EXPECT_GT (walkTheApply<testsupport::FailingAllocationsFrom> (false), 0);
}
