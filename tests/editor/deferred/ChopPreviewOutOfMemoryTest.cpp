// The chop dialog makes its preview in a job, and the message thread takes the chopped notes in
// when the job ends, whatever the user is doing in the roll meanwhile. Every allocation on the
// message thread's side of that (the preview asked for, a click in the roll while the preview
// is made, the preview taken in afterwards, the window's tick, Save) is failed in turn: none may
// let the exception out of the message loop, which would end the app with every unsaved change.
// A refused step leaves the sketch as it played and both undo stacks as they were; with memory
// there again the dialog previews every note and Cancel gives them back as they were.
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

#include <algorithm>
#include <cstddef>
#include <functional>
#include <mutex>
#include <new>
#include <vector>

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
    std::vector<int> openedIds; ///< their ids, sorted

    ChopPreviewOutOfMemory()
    {
        NoteList notes;
        for (int i = 0; i < 400; ++i)
            notes.push_back (benchsupport::bentNote (i));
        sequence.setNotesWithNewIds (notes);
        sequence.clearHistory();
        // The onboarding card would take the click meant for the roll.
        bench.answerFirstRun();
        bench.tick (2);
        bench.input().pressKey (juce::KeyPress ('A', juce::ModifierKeys::ctrlModifier, 0), &roll);
        bench.tick();
        opened = sequence.copyNotes();
        for (const auto& n : opened)
            openedIds.push_back (n.id);
        std::sort (openedIds.begin(), openedIds.end());
        jobs.holding = true;
        bench.input().pressKey (juce::KeyPress ('K', juce::ModifierKeys::ctrlModifier, 0), &roll);
        dialog = pianoroll::chopSession::openDialog (roll.editSessions());
    }

    /** A point of the note grid that the dialog leaves in sight, past the end of every note
        (`after`) at that height: a pencil press there makes a note. */
    juce::Point<int> gridPointBesideTheDialog (const NoteList& after = {})
    {
        const auto g = roll.surface().geometry();
        const auto grid = g.noteGridArea();
        auto inRoll = juce::Point<float> (grid.getX() + grid.getWidth() * 0.2f, grid.getY() + grid.getHeight() * 0.3f);
        for (const auto& n : after)
            inRoll.x = std::max (inRoll.x, g.beatToX (n.endBeat() + 1.0));
        return bench.editor().getLocalPoint (&roll, inRoll).roundToInt();
    }

    /** The notes of `all` the dialog was opened on, in their order. */
    NoteList sessionNotesOf (const NoteList& all) const
    {
        NoteList kept;
        for (const auto& n : all)
            if (isOpenedOn (n.id))
                kept.push_back (n);
        return kept;
    }

    /** The notes of `all` made beside the dialog (clicks in the roll), in their order. */
    NoteList notesMadeBeside (const NoteList& all) const
    {
        NoteList made;
        for (const auto& n : all)
            if (! isOpenedOn (n.id))
                made.push_back (n);
        return made;
    }

    bool isOpenedOn (int id) const { return std::binary_search (openedIds.begin(), openedIds.end(), id); }

    /** Whether `a` and `b` hold the same notes of the dialog, in the same order (as comparing
        their sessionNotesOf would tell, without copying a note). */
    bool sameSessionNotes (const NoteList& a, const NoteList& b) const
    {
        auto ia = a.begin(), ib = b.begin();
        for (;;)
        {
            while (ia != a.end() && ! isOpenedOn (ia->id))
                ++ia;
            while (ib != b.end() && ! isOpenedOn (ib->id))
                ++ib;
            if (ia == a.end() || ib == b.end())
                return ia == a.end() && ib == b.end();
            if (! (*ia == *ib))
                return false;
            ++ia;
            ++ib;
        }
    }

    /** How many notes of `all` were made beside the dialog. */
    std::size_t countMadeBeside (const NoteList& all) const
    {
        return (std::size_t) std::count_if (all.begin(), all.end(), [this] (const model::NoteData& n) { return ! isOpenedOn (n.id); });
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

    /** Takes the sequence's notes and stacks again, copying the notes only when they differ from
        those it holds: a walk over every allocation of a step takes them before each try, and a
        copy of every note with its curves each time is most of the walk under the sanitizers. */
    void retake (model::NoteSequence& s)
    {
        {
            std::lock_guard<std::mutex> lock (s.mutex());
            if (! (s.notesLocked() == notes))
                notes = s.notesLocked();
        }
        undo = s.undoDepth();
        redo = s.redoDepth();
    }
};

/** Reads the notes the sequence holds now where they lie, without a copy (the sequence is not
    edited meanwhile: the test's thread stands for the message thread, and no job is let run). */
template <typename Read>
auto readChopPreviewNotes (model::NoteSequence& s, Read&& read)
{
    std::lock_guard<std::mutex> lock (s.mutex());
    return read (s.notesLocked());
}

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
    auto where = gridPointBesideTheDialog();
    ASSERT_EQ (bench.input().componentAt (where), &roll) << "the click lands in the roll";
    int slices = 5;
    const auto nextSlices = [&] { return slices = slices == 5 ? 6 : 5; };
    Kept before;
    struct Case
    {
        const char* step;
        std::function<void()> prepare; ///< runs with memory there
        std::function<void()> run;
        /** Taken, the step makes one note beside the dialog, in an undo step of its own. */
        bool makesANote = false;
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
        // The pencil's press makes a note beside the dialog. An allocation a caller can go
        // without (a sort's scratch buffer) leaves the click taken: the next click goes past the
        // note it made, onto empty grid again.
        { "a click in the roll while the chop is made", [&] {
              jobs.held.clear();
              dialog->slicesSlider.setValue (nextSlices(), juce::sendNotificationSync);
              where = gridPointBesideTheDialog (readChopPreviewNotes (sequence, [&] (const NoteList& all) { return notesMadeBeside (all); }));
              ASSERT_EQ (bench.input().componentAt (where), &roll) << "the click lands in the roll";
          },
          [&] {
              bench.input().click (where);
              jobs.runAndDeliver();
              bench.tick();
              test::runPostedMessages();
          },
          true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.step);
        failEachAllocationOf (
            [&] {
                c.prepare();
                before.retake (sequence);
            },
            c.run,
            [&] (int skipped) {
                // Refused, what played stays; taken, the new chop shows on every note of the
                // dialog. The dialog moves neither stack; a click taken beside it records its
                // own note, and only that, as one step.
                const int undo = sequence.undoDepth(), redo = sequence.redoDepth();
                readChopPreviewNotes (sequence, [&] (const NoteList& after) {
                    const auto made = countMadeBeside (after) - countMadeBeside (before.notes);
                    EXPECT_LE (made, c.makesANote ? 1u : 0u) << "at allocation " << skipped;
                    EXPECT_EQ (undo, before.undo + (int) made) << "at allocation " << skipped;
                    EXPECT_EQ (redo, before.redo) << "at allocation " << skipped;
                    bool allNew = true;
                    for (const auto& n : after)
                        if (isOpenedOn (n.id))
                            allNew = allNew && n.chopOn && n.chop.slices == slices;
                    EXPECT_TRUE (sameSessionNotes (after, before.notes) || allNew) << "a half-taken chop at allocation " << skipped;
                    return 0;
                });
            });
        ASSERT_FALSE (HasFailure());
        ASSERT_NE (pianoroll::chopSession::openDialog (roll.editSessions()), nullptr) << "the dialog stays open";
    }
    // With memory there again a new setting previews every note of the dialog (a refusal on the
    // way must not leave the notes looking edited beside it), and Cancel gives them back. The
    // notes the clicks made stay, each its own step: they are the user's, not the dialog's.
    jobs.held.clear();
    previewAgain (nextSlices());
    jobs.deliver();
    const auto madeByClicks = notesMadeBeside (sequence.copyNotes());
    ASSERT_FALSE (madeByClicks.empty()) << "the click that ran through made a note";
    for (const auto& n : sessionNotesOf (sequence.copyNotes()))
        ASSERT_TRUE (n.chopOn && n.chop.slices == slices) << "note " << n.id << " kept an older preview";
    test::writeReviewPicture (bench.render(), "chop-preview-after-out-of-memory.png");
    dialog->cancelButton.onClick();
    test::runPostedMessages();
    EXPECT_EQ (sessionNotesOf (sequence.copyNotes()), opened) << "Cancel left notes chopped";
    EXPECT_EQ (notesMadeBeside (sequence.copyNotes()), madeByClicks) << "Cancel took notes made beside the dialog";
    EXPECT_EQ (sequence.undoDepth(), (int) madeByClicks.size());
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
                              const bool saved = pianoroll::chopSession::openDialog (roll.editSessions()) == nullptr;
                              EXPECT_TRUE (readChopPreviewNotes (sequence, [&] (const NoteList& after) { return after == before.notes; }))
                                  << "at allocation " << skipped;
                              EXPECT_EQ (sequence.redoDepth(), before.redo) << "at allocation " << skipped;
                              EXPECT_EQ (sequence.undoDepth(), before.undo + (saved ? 1 : 0)) << "at allocation " << skipped;
                          });
    test::runPostedMessages();
    EXPECT_EQ (pianoroll::chopSession::openDialog (roll.editSessions()), nullptr) << "Save closed the dialog";
    EXPECT_EQ (sequence.undoDepth(), before.undo + 1) << "Save kept the chop as one step";
}
