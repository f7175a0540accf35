// A generator dialog's Apply comes from its button, outside the roll's input, where nothing else
// would catch an allocation that fails: it would leave the message loop and end the app with
// every unsaved change. Failing each allocation of an Apply in turn, a refused Apply leaves the
// dialog open on its preview and the undo stack as it was; one that runs through keeps the
// preview as exactly one undo step and closes the dialog.
#include "dialogs/strum/StrumDialog.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/strumgen/StrumSession.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <utility>

using namespace glimmerkey;
using glimmerkey::test::RollBench;

TEST (DialogApplyOutOfMemory, AnApplyWithoutTheMemoryForItIsRefusedAndLeavesTheDialogOnItsPreview)
{
    RollBench bench;
    auto& sequence = bench.sequence();
    model::NoteSequence::NoteList chords;
    for (int chord = 0; chord < 3; ++chord)
        for (const int pitch : { 60, 64, 67 })
            chords.push_back (test::sessions::curvedNote (pitch, chord * 2.0));
    sequence.replaceAllNotesWithNewIds (std::move (chords));
    bench.tick();
    const auto& context = bench.roll().context();
    auto& sessions = bench.roll().editSessions();
    const auto before = sequence.copyNotes();
    const int depth = bench.undoDepth();

    bool ranThrough = false;
    for (int skipped = 0; skipped < 100000 && ! ranThrough; ++skipped)
    {
        SCOPED_TRACE ("allocation " + std::to_string (skipped));
        for (const auto& n : before)
            context.state.selection.notes.insert (n.id);
        auto* dialog = pianoroll::strumSession::open (sessions, context);
        ASSERT_NE (dialog, nullptr);
        dialog->amountSlider.setValue (0.25, juce::sendNotificationSync);
        test::runPostedMessages();
        const auto previewed = sequence.copyNotes();
        ASSERT_NE (previewed, before) << "the strum previewed nothing";

        bool failed = false;
        {
            testsupport::FailingAllocationAt failing (skipped);
            try
            {
                dialog->onApply();
            }
            catch (const std::bad_alloc&)
            {
                FAIL() << "std::bad_alloc left the dialog's Apply";
            }
            failed = failing.failed();
        }
        test::runPostedMessages();
        if (pianoroll::strumSession::openDialog (sessions) != nullptr)
        {
            // Refused: the dialog stays on its preview and nothing was recorded.
            EXPECT_TRUE (failed) << "the dialog stayed after an Apply that had all its memory";
            EXPECT_EQ (sequence.copyNotes(), previewed);
            EXPECT_EQ (bench.undoDepth(), depth);
            // With memory there again the same Apply goes through.
            dialog->onApply();
            test::runPostedMessages();
        }
        ranThrough = ! failed;
        // Applied (now, or by an allocation that failed after the step was kept): one undo step
        // holding the preview, and the dialog gone.
        EXPECT_EQ (pianoroll::strumSession::openDialog (sessions), nullptr);
        EXPECT_EQ (sequence.copyNotes(), previewed);
        EXPECT_EQ (bench.undoDepth(), depth + 1);
        if (HasFailure())
            return;
        sequence.undo();
        bench.tick();
        ASSERT_EQ (sequence.copyNotes(), before);
    }
    EXPECT_TRUE (ranThrough) << "the Apply never ran through";
}
