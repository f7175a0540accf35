// A dialog whose kind shows its own preview (unison voices in place of their note) previews when a
// control moves or a value typed into its field arrives: outside the roll's input, where an
// allocation that fails would leave the message loop and end the app with every unsaved change.
// Each allocation of the preview fails in turn, once: nothing may leave the dialog's change, a
// refused preview leaves the sketch as the last one did, and Cancel (with the memory back) gives
// the sketch and the undo stack back as they were.
#include "dialogs/unison/UnisonDialog.h"
#include "engines/UnisonVoices.h"
#include "pianoroll/core/OutOfMemoryRefusal.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/unisongen/UnisonSession.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
namespace unison = glimmerkey::pianoroll::unisonSession;

namespace
{
struct DialogPreviewOutOfMemory : RollWithCurvedNotes
{
    DialogPreviewOutOfMemory()
    {
        // JUCE makes its default look-and-feel on first use inside a noexcept call, where running
        // short ends the process; the window makes it as it opens, long before any dialog.
        juce::LookAndFeel::getDefaultLookAndFeel();
        bench.tick();
        context.state.selection.clear();
        context.state.selection.notes.insert (ids[1]);
        context.state.selection.primaryId = ids[1];
    }

    /** Opens the unison dialog as its menu item does (the roll refusing what finds no memory). */
    void openByCommand()
    {
        pianoroll::outOfMemory::refusing (context, [this] { return context.registries.commands.perform (context, "unison"); });
    }

    /** Runs `step` with each of its allocations failing in turn until it runs through, after
        `prepare` (with the memory there). A refused one must leave the sketch as
        `sketchAsPreviewed` says; each time, Cancel with the memory back must leave the sketch and
        the stack as before. Returns how many allocations were refused. */
    int walk (const std::function<void()>& prepare, const std::function<void()>& step, const std::function<bool()>& sketchAsPreviewed)
    {
        const int depth = bench.undoDepth();
        for (int skipped = 0; skipped < 100000; ++skipped)
        {
            SCOPED_TRACE ("allocation " + std::to_string (skipped));
            if (prepare)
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
                    ADD_FAILURE() << "std::bad_alloc left the dialog's change";
                }
                failed = failing.failed();
            }
            test::runSelfPostedMessages();
            bench.tick();
            if (failed)
                EXPECT_TRUE (sketchAsPreviewed()) << "a refused preview left the sketch neither as previewed before nor as asked";
            if (! failed)
            {
                // Ran through: the typed five voices stand in for the note.
                auto* dialog = unison::openDialog (sessions);
                EXPECT_NE (dialog, nullptr);
                if (dialog != nullptr)
                    EXPECT_EQ (sequence.noteCount(), (int) before.size() - 1 + dialog->voices());
            }
            if (auto* dialog = unison::openDialog (sessions))
            {
                dialog->onCancel();
                test::runSelfPostedMessages();
                bench.tick();
            }
            EXPECT_EQ (sequence.copyNotes(), before) << "Cancel after the refusal lost or kept notes";
            EXPECT_EQ (bench.undoDepth(), depth);
            if (HasFailure() || ! failed)
                return skipped;
        }
        ADD_FAILURE() << "the step never ran through";
        return 0;
    }
};
} // namespace

TEST_F (DialogPreviewOutOfMemory, AChangeOfItsSettingsWithoutTheMemoryForItsPreviewIsRefused)
{
    NoteList fiveVoices, firstPreview;
    const auto openAndType = [&] {
        openByCommand();
        auto* dialog = unison::openDialog (sessions);
        ASSERT_NE (dialog, nullptr);
        firstPreview = sequence.copyNotes();
        // The voices field typed into: the dialog works out the voices (with the memory for
        // them) and hands them to the session, which previews them.
        dialog->voicesSlider.setValue (5, juce::dontSendNotification);
        fiveVoices = engines::buildUnisonVoices (dialog->note, dialog->voices(), dialog->detuneSemitones(), dialog->curveCanvas.points);
    };
    const auto handOver = [&] {
        if (auto* dialog = unison::openDialog (sessions); dialog != nullptr && dialog->onChange)
            dialog->onChange (std::move (fiveVoices));
    };
    const auto previewKept = [&] { return sequence.copyNotes() == firstPreview || sequence.noteCount() == (int) before.size() - 1 + 5; };
    EXPECT_GT (walk (openAndType, handOver, previewKept), 0);
}
