// The chop generator over a big selection: Ctrl+K opens the dialog at once and the chop is made
// by a job while the window goes on; the preview appears when the job ends, a later setting
// supersedes an earlier job, closing the dialog meanwhile changes nothing, and Save keeps
// exactly what the chop made on the message thread kept, in one undo step.
#include "dialogs/chop/ChopDialog.h"
#include "pianoroll/chopgen/ChopBake.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "platform/AddressSpaceProbe.h"
#include "platform/AppFolders.h"
#include "support/AllocationCounter.h"
#include "support/HeldJobs.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"
#include "support/TempFolder.h"
#include "support/SortedWithoutIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;
namespace chop = glimmerkey::pianoroll::chopSession;

namespace
{
struct ChopJobsFixture : ::testing::Test
{
    test::TempFolder root;
    bool rooted = [this] {
        platform::AppFolders::overrideRootForTesting (root.get());
        return true;
    }();
    test::HeldJobs jobs; // outlives the roll, as the window's pool does
    RollBench bench { RollBench::Options { 1200, 800 } };
    model::NoteSequence& sequence = bench.sequence();
    pianoroll::RollSessions& sessions = bench.roll().editSessions();

    ChopJobsFixture()
    {
        pianoroll::RollServices services;
        services.clock = &bench.clock();
        services.jobs = &jobs;
        bench.roll().linkServices (services);
    }
    ~ChopJobsFixture() override { platform::AppFolders::overrideRootForTesting ({}); }

    /** A sketch of curved and plain notes, some of them grouped, every one selected by Ctrl+A. */
    void loadAndSelectAll (int count = 600)
    {
        NoteList notes;
        for (int i = 0; i < count; ++i)
        {
            auto n = curvedNote (36 + i % 48, i * 0.5);
            if (i % 3 == 1)
                n.pitchPoints.clear();
            n.groupId = i % 7 == 0 ? 1 + i % 5 : 0;
            notes.push_back (n);
        }
        sequence.replaceAllNotesWithNewIds (std::move (notes));
        bench.tick();
        bench.typeKey ("Ctrl+A");
    }

    dialogs::ChopDialog* dialog() { return chop::openDialog (sessions); }

    /** The jobs started so far that chop notes (not those that only let notes go). */
    std::vector<test::HeldJobs::Held*> chopJobs()
    {
        std::vector<test::HeldJobs::Held*> out;
        for (auto& h : jobs.held)
            if (h.name == "Chop")
                out.push_back (&h);
        return out;
    }

    /** Runs the k-th chop job (on a thread of its own) and delivers its completion alone. */
    void finishChop (size_t k)
    {
        auto& job = *chopJobs().at (k);
        std::thread worker ([&job] { job.result = job.job(); });
        worker.join();
        job.ran = true;
        // Taken out first: what it starts may move the held jobs.
        const auto completion = std::move (job.completion);
        job.completion = {};
        if (completion)
            completion (job.result);
    }

    bool allChoppedInto (int slices)
    {
        for (const auto& n : sequence.copyNotes())
            if (! n.chopOn || n.chop.slices != slices)
                return false;
        return true;
    }
};
} // namespace

TEST_F (ChopJobsFixture, CtrlKReturnsBeforeThePreviewIsMadeAndThePreviewAppearsWhenTheJobEnds)
{
    loadAndSelectAll();
    const auto before = sequence.copyNotes();
    const int depth = bench.undoDepth();
    jobs.holding = true;

    ASSERT_TRUE (bench.typeKey ("Ctrl+K"));
    auto* d = dialog();
    ASSERT_NE (d, nullptr) << "the dialog is up at once";
    EXPECT_TRUE (d->isVisible());
    EXPECT_EQ (sequence.copyNotes(), before) << "nothing is chopped on the message thread";
    ASSERT_EQ (chopJobs().size(), 1u);
    EXPECT_TRUE (d->isWorking());
    EXPECT_TRUE (d->workText().startsWith ("Chopping 600 notes")) << d->workText();
    bench.tick (3); // the window goes on while the job runs
    test::writeReviewPicture (bench.render(), "chop-dialog-preview-job.png");

    jobs.runAndDeliver();
    EXPECT_FALSE (d->isWorking());
    EXPECT_TRUE (allChoppedInto (4)) << "the preview shows once its job has ended";
    EXPECT_EQ (bench.undoDepth(), depth);
    // What the job chopped is what the chop on the message thread shows.
    jobs.holding = false;
    d->slicesSlider.setValue (5, juce::sendNotificationSync);
    d->slicesSlider.setValue (4, juce::sendNotificationSync);
    const auto inline4 = sequence.copyNotes();
    d->cancelButton.onClick();
    test::runPostedMessages();
    EXPECT_EQ (sequence.copyNotes(), before);
    jobs.holding = true;
    ASSERT_TRUE (bench.typeKey ("Ctrl+K"));
    jobs.runAndDeliver();
    EXPECT_EQ (sequence.copyNotes(), inline4);
    ASSERT_NE (dialog(), nullptr);
    dialog()->cancelButton.onClick();
    test::runPostedMessages();
}

TEST_F (ChopJobsFixture, ASettingChangedWhileAPreviewIsMadeShowsOnlyTheLaterPreview)
{
    // However the two jobs finish, the earlier settings never show.
    for (const bool earlierFinishesFirst : { true, false })
    {
        SCOPED_TRACE (earlierFinishesFirst ? "earlier job ends first" : "later job ends first");
        loadAndSelectAll();
        const auto before = sequence.copyNotes();
        jobs.held.clear();
        jobs.holding = true;
        ASSERT_TRUE (bench.typeKey ("Ctrl+K"));
        auto* d = dialog();
        ASSERT_NE (d, nullptr);
        d->slicesSlider.setValue (8, juce::sendNotificationSync);
        ASSERT_EQ (chopJobs().size(), 2u) << "the change starts a job of its own";
        EXPECT_TRUE (d->isWorking());

        if (earlierFinishesFirst)
        {
            finishChop (0);
            EXPECT_EQ (sequence.copyNotes(), before) << "the superseded job shows nothing";
            EXPECT_TRUE (d->isWorking()) << "the later job still runs";
            finishChop (1);
        }
        else
        {
            finishChop (1);
            finishChop (0);
        }
        EXPECT_TRUE (allChoppedInto (8));
        EXPECT_FALSE (d->isWorking());
        jobs.holding = false;
        jobs.held.clear();
        d->cancelButton.onClick();
        test::runPostedMessages();
        EXPECT_EQ (sequence.copyNotes(), before);
    }
}

TEST_F (ChopJobsFixture, ClosingTheDialogWhileItsChopIsMadeChangesNothing)
{
    struct Row
    {
        const char* what;
        bool savePressedFirst;
        bool previewShownFirst;
        bool bakeInsteadOfSave = false;
    };
    const Row rows[] = { { "cancel during the first preview", false, false },
                         { "cancel during Save's chop", true, true },
                         { "cancel after Save, before any preview", true, false },
                         { "cancel during Bake's job", true, true, true },
                         { "cancel after Bake, before any preview", true, false, true } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        loadAndSelectAll();
        const auto before = sequence.copyNotes();
        const int depth = bench.undoDepth();
        jobs.held.clear();
        jobs.holding = true;
        ASSERT_TRUE (bench.typeKey ("Ctrl+K"));
        auto* d = dialog();
        ASSERT_NE (d, nullptr);
        if (row.previewShownFirst)
            jobs.runAndDeliver();
        if (row.savePressedFirst)
        {
            (row.bakeInsteadOfSave ? d->bakeButton : d->saveButton).onClick();
            EXPECT_NE (dialog(), nullptr) << "the dialog stays while the chop is made";
            EXPECT_TRUE (d->workText().startsWith (row.bakeInsteadOfSave ? "Baking" : "Saving")) << d->workText();
        }
        d->cancelButton.onClick();
        test::runPostedMessages();
        EXPECT_EQ (dialog(), nullptr);
        jobs.runAndDeliver();
        test::runPostedMessages();
        EXPECT_EQ (sequence.copyNotes(), before);
        EXPECT_EQ (bench.undoDepth(), depth);
        jobs.holding = false;
    }
}

TEST_F (ChopJobsFixture, SaveKeepsWhatTheChopOnTheMessageThreadKeptInOneUndoStep)
{
    // The same sketch and settings, chopped at once on the message thread and through jobs.
    const auto chopAndSave = [this] (bool throughJobs) {
        loadAndSelectAll (300);
        const int depth = bench.undoDepth();
        jobs.held.clear();
        jobs.holding = throughJobs;
        EXPECT_TRUE (bench.typeKey ("Ctrl+K"));
        auto* d = dialog();
        EXPECT_NE (d, nullptr);
        if (d == nullptr)
            return NoteList {};
        d->gapSlider.setValue (25, juce::sendNotificationSync);
        d->slicesSlider.setValue (6, juce::sendNotificationSync);
        d->saveButton.onClick(); // while the preview jobs may still be running
        jobs.runAndDeliver();
        test::runPostedMessages();
        EXPECT_EQ (dialog(), nullptr) << "Save closes the dialog once its chop is kept";
        EXPECT_EQ (bench.undoDepth(), depth + 1) << "one undo step";
        jobs.holding = false;
        auto kept = sequence.copyNotes();
        bench.typeKey ("Ctrl+Z");
        for (const auto& n : sequence.copyNotes())
            EXPECT_FALSE (n.chopOn) << "undo takes the whole chop back";
        return kept;
    };
    const auto atOnce = chopAndSave (false);
    const auto throughJobs = chopAndSave (true);
    ASSERT_EQ (atOnce.size(), throughJobs.size());
    ASSERT_FALSE (atOnce.empty());
    EXPECT_TRUE (atOnce.front().chopOn);
    for (size_t i = 0; i < atOnce.size(); ++i)
    {
        auto a = atOnce[i], b = throughJobs[i];
        a.id = b.id = 0; // each load gives the notes new ids
        ASSERT_EQ (a, b) << "note " << i;
    }
}

TEST_F (ChopJobsFixture, OpeningOnEverySelectedNoteHoldsThemOnceAndCancelAndSaveStillHold)
{
    // Over a whole big sketch each copy of the selected notes is hundreds of megabytes: the
    // dialog's session keeps the notes it opened on once (for Cancel, undo and its jobs), not
    // a copy for each. What a copy weighs is measured on the same notes.
    for (const bool save : { false, true })
    {
        SCOPED_TRACE (save ? "Save" : "Cancel");
        loadAndSelectAll (3000);
        const auto before = sequence.copyNotes();
        const int depth = bench.undoDepth();
        std::int64_t copyBytes = 0;
        {
            const testsupport::HeapHighWater weighed;
            const auto copy = sequence.copyNotes();
            copyBytes = weighed.peakBytes();
        }
        jobs.held.clear();
        jobs.holding = true;
        std::int64_t openPeak = 0, openHeld = 0;
        {
            const testsupport::HeapHighWater weighed;
            ASSERT_TRUE (bench.typeKey ("Ctrl+K"));
            openPeak = weighed.peakBytes();
            openHeld = weighed.heldBytes();
        }
        ASSERT_NE (dialog(), nullptr);
        ASSERT_EQ (chopJobs().size(), 1u) << "the first preview waits in its job";
        EXPECT_LT (openHeld, copyBytes * 3 / 2) << "held once open, against " << copyBytes << " bytes a copy";
        EXPECT_LT (openPeak, copyBytes * 3 / 2) << "at most at once while opening, against " << copyBytes << " bytes a copy";

        jobs.runAndDeliver();
        ASSERT_TRUE (allChoppedInto (4));
        bench.tick (2);
        test::writeReviewPicture (bench.render(), save ? "chop-dialog-3000-notes-preview.png" : "chop-dialog-3000-notes-before-cancel.png");
        if (save)
            dialog()->saveButton.onClick();
        else
            dialog()->cancelButton.onClick();
        jobs.runAndDeliver();
        test::runPostedMessages();
        EXPECT_EQ (dialog(), nullptr);
        if (save)
        {
            EXPECT_TRUE (allChoppedInto (4));
            EXPECT_EQ (bench.undoDepth(), depth + 1) << "Save is one undo step";
            bench.typeKey ("Ctrl+Z");
        }
        else
            EXPECT_EQ (bench.undoDepth(), depth) << "Cancel keeps no step";
        EXPECT_EQ (sequence.copyNotes(), before);
        jobs.holding = false;
    }
}

TEST_F (ChopJobsFixture, TheFirstPreviewOfEverySelectedNoteHoldsItsPartsWithoutRoomForMore)
{
    // The first preview publishes each note's four parts for playback. Their records once took
    // room for five times as many parts (for a slices slider dragged up later): over 3000 bent
    // notes some fourteen copies' weight of the notes, where the notes' new cells and their parts
    // with their own curves weigh about eight.
    loadAndSelectAll (3000);
    std::int64_t copyBytes = 0;
    {
        const testsupport::HeapHighWater weighed;
        const auto copy = sequence.copyNotes();
        copyBytes = weighed.peakBytes();
    }
    jobs.held.clear();
    jobs.holding = true;
    ASSERT_TRUE (bench.typeKey ("Ctrl+K"));
    ASSERT_NE (dialog(), nullptr);
    jobs.runJobs();
    std::int64_t held = 0;
    {
        const testsupport::HeapHighWater weighed;
        jobs.deliver();
        held = weighed.heldBytes();
    }
    ASSERT_TRUE (allChoppedInto (4));
    EXPECT_LT (held, copyBytes * 10) << "held by the first preview, against " << copyBytes << " bytes a copy";
    bench.tick();
    test::writeReviewPicture (bench.render(), "chop-first-preview-3000-notes.png");

    // The parts still grow and shrink with the slider, and Cancel puts every note back.
    for (const int slices : { 9, 3 })
    {
        dialog()->slicesSlider.setValue (slices, juce::sendNotificationSync);
        jobs.runAndDeliver();
        EXPECT_TRUE (allChoppedInto (slices)) << slices;
        bench.tick();
        test::writeReviewPicture (bench.render(), "chop-preview-3000-notes-into-" + juce::String (slices) + ".png");
    }
    dialog()->cancelButton.onClick();
    jobs.runAndDeliver();
    test::runPostedMessages();
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_FALSE (allChoppedInto (3));
}

namespace
{
/** Every note of the sequence, how many of them are still chopped. */
size_t choppedCount (const model::NoteSequence& sequence)
{
    size_t chopped = 0;
    for (const auto& n : sequence.copyNotes())
        chopped += n.chopOn ? 1 : 0;
    return chopped;
}
} // namespace

TEST_F (ChopJobsFixture, BakeIsMadeByAJobAndTakingItsPartsInGrowsWithTheNotesNotWithTheirSquare)
{
    // Bake once chopped every note again and then baked them one by one on the message thread,
    // each bake finding its note through an index of every note made again after the last one's
    // removal: over a whole big sketch the window froze for hours. The job chops and bakes now,
    // showing how far it got; what the message thread does (the click, taking the parts in)
    // grows as the notes do.
    const int counts[] = { 300, 1200 };
    std::int64_t allocations[2] = {};
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE (counts[run]);
        loadAndSelectAll (counts[run]);
        const auto before = sequence.copyNotes();
        const int depth = bench.undoDepth();
        jobs.held.clear();
        jobs.holding = true;
        ASSERT_TRUE (bench.typeKey ("Ctrl+K"));
        auto* d = dialog();
        ASSERT_NE (d, nullptr);
        d->slicesSlider.setValue (2, juce::sendNotificationSync);
        jobs.runAndDeliver();
        ASSERT_TRUE (allChoppedInto (2));
        const auto preview = sequence.copyNotes();
        {
            const testsupport::AllocationCounter counted;
            d->bakeButton.onClick();
            allocations[run] += counted.count();
        }
        EXPECT_TRUE (d->isWorking()) << "Bake shows its job in the dialog";
        EXPECT_TRUE (d->workText().startsWith ("Baking the chop of " + juce::String (counts[run]) + " notes")) << d->workText();
        EXPECT_EQ (sequence.copyNotes(), preview) << "nothing is baked on the message thread before the job ends";
        bench.tick (3); // the window goes on while the job runs
        if (run == 0)
            test::writeReviewPicture (bench.render(), "chop-dialog-bake-job.png");
        jobs.runJobs();
        {
            const testsupport::AllocationCounter counted;
            jobs.deliver();
            allocations[run] += counted.count();
        }
        test::runPostedMessages();
        EXPECT_EQ (dialog(), nullptr) << "Bake closes the dialog once its parts are in";
        EXPECT_EQ (sequence.noteCount(), 2 * counts[run]) << "every note baked into its two slices";
        EXPECT_EQ (choppedCount (sequence), 0u);
        EXPECT_EQ (bench.roll().context().state.selection.notes.size(), (size_t) (2 * counts[run])) << "the parts are selected";
        EXPECT_EQ (bench.undoDepth(), depth + 1) << "one undo step";
        bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (sequence.copyNotes(), before) << "undo takes the whole bake back";
        jobs.holding = false;
        jobs.held.clear();
    }
    EXPECT_LT (allocations[1], allocations[0] * 6) << "four times the notes: " << allocations[0] << " then " << allocations[1]
                                                   << " allocations on the message thread";
}


TEST_F (ChopJobsFixture, BakeOverAFinishedPreviewBakesTheSamePartsAsABakeThatChopsAgain)
{
    // A Bake pressed while the preview of its settings shows bakes the chop that preview made,
    // instead of chopping every note again in its job; one pressed before its preview finished
    // chops again. Both must bake the same parts.
    constexpr int count = 1200;
    loadAndSelectAll (count);
    const int depth = bench.undoDepth();
    jobs.held.clear();
    jobs.holding = true;
    const auto finishAll = [this] {
        while (! jobs.held.empty())
            jobs.runAndDeliver();
        test::runPostedMessages();
    };

    // Bake pressed before the preview of its settings finished: the job chops.
    ASSERT_TRUE (bench.typeKey ("Ctrl+K"));
    ASSERT_NE (dialog(), nullptr);
    dialog()->slicesSlider.setValue (3, juce::sendNotificationSync);
    dialog()->bakeButton.onClick();
    finishAll();
    ASSERT_EQ (dialog(), nullptr);
    ASSERT_EQ (sequence.noteCount(), 3 * count);
    const auto bakedByChoppingAgain = glimmerkey::test::sortedWithoutIds (sequence.copyNotes());
    bench.typeKey ("Ctrl+Z");
    ASSERT_EQ (bench.undoDepth(), depth);
    bench.typeKey ("Ctrl+A");

    // Bake pressed over the finished preview of the same settings: the job bakes the preview.
    ASSERT_TRUE (bench.typeKey ("Ctrl+K"));
    ASSERT_NE (dialog(), nullptr);
    dialog()->slicesSlider.setValue (3, juce::sendNotificationSync);
    jobs.runAndDeliver();
    ASSERT_TRUE (allChoppedInto (3));
    dialog()->bakeButton.onClick();
    finishAll();
    ASSERT_EQ (dialog(), nullptr);
    EXPECT_TRUE (glimmerkey::test::sortedWithoutIds (sequence.copyNotes()) == bakedByChoppingAgain) << "the same parts either way";
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (choppedCount (sequence), 0u) << "undo takes the bake back to the notes as opened";
    jobs.holding = false;
    jobs.held.clear();
}

TEST_F (ChopJobsFixture, TakingABakeInAsksForNoMemoryPerNoteAndMakesWhatBakingTheNotesInTheSketchMakes)
{
    // Taking a Bake's parts in froze the window for over a second over 200,000 notes: the
    // parts were moved into the sequence note by note, and the undo step, the content without
    // the previews and the selection each walked every old and new note again (hashing every
    // id twice). The job now makes the sequence's whole new list, the undo step's change and the
    // selection's set; while the sequence still holds the notes the dialog opened on, taking
    // them in asks for no memory per note. What it makes must be exactly what baking the notes
    // in the sketch as they stand makes (ids, order, the notes left alone), and undo and redo
    // must go between the two.
    constexpr int count = 1200;
    const struct
    {
        const char* what;
        int leftOutEvery; // every n-th note is not selected (0: none)
        bool editOutsideWhileBaking;
    } cases[] = { { "every note", 0, false }, { "two notes in three", 3, false }, { "a note left out moved while baking", 3, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        loadAndSelectAll (count);
        sequence.clearHistory(); // each case a sketch of its own, as one just opened
        auto& selection = bench.roll().context().state.selection;
        const auto all = sequence.copyNotes();
        std::vector<int> leftOut;
        for (size_t i = 0; c.leftOutEvery > 0 && i < all.size(); i += (size_t) c.leftOutEvery)
            if (all[i].groupId == 0)
            {
                selection.notes.erase (all[i].id);
                leftOut.push_back (all[i].id);
            }
        const auto before = sequence.copyNotes();
        const int depth = bench.undoDepth();
        jobs.held.clear();
        jobs.holding = true;
        ASSERT_TRUE (bench.typeKey ("Ctrl+K"));
        ASSERT_NE (dialog(), nullptr);
        dialog()->slicesSlider.setValue (2, juce::sendNotificationSync);
        jobs.runAndDeliver();
        // What the dialog bakes: the notes it opened on (the selected ones and their groups'
        // other notes), in the sketch's order.
        std::set<int> groups;
        for (const auto& n : before)
            if (n.groupId > 0 && selection.notes.contains (n.id))
                groups.insert (n.groupId);
        std::vector<int> opened;
        for (const auto& n : before)
            if (selection.notes.contains (n.id) || groups.count (n.groupId) > 0)
                opened.push_back (n.id);
        ASSERT_FALSE (opened.empty());

        dialog()->bakeButton.onClick();
        jobs.runJobs();
        if (c.editOutsideWhileBaking)
        {
            // A note the dialog left alone moved beside it while the job ran, as a command does.
            model::EditTransaction step (sequence);
            sequence.moveNote (leftOut.front(), 30, 0.25);
            step.commit();
        }
        // The sketch the bake must find, baked as the dialog bakes each note.
        model::NoteSequence reference;
        reference.replaceAllNotes (sequence.copyNotes());
        reference.bakeChoppedNotes (opened, [] (size_t, const model::NoteData& note) { return pianoroll::chopBake::partsWithCellsOf (note); });
        const auto expected = reference.copyNotes();
        std::int64_t allocations = 0;
        {
            const testsupport::AllocationCounter counted;
            jobs.deliver();
            allocations = counted.count();
        }
        test::runPostedMessages();
        ASSERT_EQ (dialog(), nullptr);
        EXPECT_TRUE (sequence.copyNotes() == expected) << "the bake is what baking the notes as they stand makes";
        EXPECT_EQ (choppedCount (sequence), 0u);
        EXPECT_EQ (selection.notes.size(), expected.size() - (before.size() - opened.size())) << "the parts are selected";
        if (! c.editOutsideWhileBaking)
            EXPECT_LT (allocations, count / 4) << "allocations on the message thread taking " << count << " notes' parts in";
        const int steps = c.editOutsideWhileBaking ? 2 : 1; // the move beside it is a step of its own
        EXPECT_EQ (bench.undoDepth(), depth + steps);
        bench.typeKey ("Ctrl+Z");
        if (! c.editOutsideWhileBaking)
            EXPECT_TRUE (sequence.copyNotes() == before) << "undo gives back the notes as the dialog opened on them";
        EXPECT_EQ (choppedCount (sequence), 0u);
        bench.typeKey ("Ctrl+Shift+Z");
        EXPECT_TRUE (sequence.copyNotes() == expected) << "redo bakes again";
        jobs.holding = false;
        jobs.held.clear();
        ASSERT_FALSE (HasFailure());
    }
}

TEST_F (ChopJobsFixture, ABakeThatRunsOutOfMemoryIsRefusedWithTheSketchAsItPlayedAndBakesOnceThereIsRoom)
{
    // Near the memory cap either side of a Bake may find no room: the job (chopping and baking
    // every note) or the message thread taking the parts in. Each refusal says so and leaves the
    // sketch on the preview, both stacks as they were and the dialog open to bake again.
    loadAndSelectAll (30);
    jobs.held.clear();
    jobs.holding = true;
    ASSERT_TRUE (bench.typeKey ("Ctrl+K"));
    ASSERT_NE (dialog(), nullptr);
    jobs.runAndDeliver();
    const auto preview = sequence.copyNotes();
    const int depth = bench.undoDepth();
    auto& warning = bench.roll().context().state.panels.warning;
    const auto expectRefused = [&] (const std::string& where) {
        EXPECT_EQ (sequence.copyNotes(), preview) << where;
        EXPECT_EQ (bench.undoDepth(), depth) << where;
        ASSERT_NE (dialog(), nullptr) << where;
        EXPECT_FALSE (dialog()->isWorking()) << where;
        EXPECT_TRUE (warning.visible) << where;
    };

    // The job finds no memory at all.
    warning.visible = false;
    dialog()->bakeButton.onClick();
    ASSERT_EQ (chopJobs().size(), 1u);
    {
        auto& job = *chopJobs().front();
        std::thread worker ([&job] {
            const testsupport::FailingAllocationsFrom none (0);
            job.result = job.job();
        });
        worker.join();
        job.ran = true;
    }
    jobs.deliver();
    expectRefused ("the job refused");
    ASSERT_FALSE (HasFailure());

    // Each allocation of taking the parts in fails in turn.
    bool baked = false;
    for (int skipped = 0; ! baked && skipped < 100000; ++skipped)
    {
        warning.visible = false;
        jobs.held.clear();
        dialog()->bakeButton.onClick();
        jobs.runJobs();
        bool failed = false;
        {
            const testsupport::FailingAllocationAt failing (skipped);
            ASSERT_NO_THROW (jobs.deliver()) << "at allocation " << skipped;
            failed = failing.failed();
        }
        test::runPostedMessages();
        baked = dialog() == nullptr;
        if (! failed)
            ASSERT_TRUE (baked) << "ran through at allocation " << skipped;
        else if (! baked)
            expectRefused ("at allocation " + std::to_string (skipped));
        ASSERT_FALSE (HasFailure());
    }
    ASSERT_TRUE (baked);
    EXPECT_EQ (choppedCount (sequence), 0u);
    EXPECT_EQ (sequence.noteCount(), 4 * 30);
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    jobs.holding = false;
    jobs.held.clear();
}

TEST_F (ChopJobsFixture, APreviewWithoutTheAddressSpaceForItsCopiesIsRefusedBeforeItsJobStarts)
{
    // Near an address-space cap a preview's job would copy every note into the last of the room,
    // and the dialog's next paint (whose fills JUCE takes with unchecked mallocs) ended the app. A
    // key in the dialog then starts no chop: the roll says why, the sketch keeps the last preview,
    // and with the room back the next key previews again.
    loadAndSelectAll (2000);
    jobs.held.clear();
    jobs.holding = true;
    ASSERT_TRUE (bench.typeKey ("Ctrl+K"));
    auto* d = dialog();
    ASSERT_NE (d, nullptr);
    jobs.runAndDeliver();
    jobs.held.clear();
    const auto preview = sequence.copyNotes();
    auto& warning = bench.roll().context().state.panels.warning;
    warning.visible = false;

    // The room a new heap takes and a few kilobytes more: only the copies of 2,000 notes (a
    // megabyte and more) are refused there.
    platform::leaveOnlyAddressSpaceForTesting ((std::size_t { 128 } << 20) + 4096);
    EXPECT_NO_THROW (d->slicesSlider.setValue (8, juce::sendNotificationSync));
    platform::leaveOnlyAddressSpaceForTesting (0);
    EXPECT_EQ (chopJobs().size(), 0u) << "a chop started without the room for its copies";
    EXPECT_TRUE (warning.visible);
    EXPECT_FALSE (d->isWorking());
    jobs.runAndDeliver();
    EXPECT_TRUE (sequence.copyNotes() == preview) << "the sketch left the last preview";

    d->slicesSlider.setValue (6, juce::sendNotificationSync);
    ASSERT_EQ (chopJobs().size(), 1u);
    jobs.runAndDeliver();
    EXPECT_TRUE (allChoppedInto (6));
    jobs.holding = false;
    d->cancelButton.onClick();
    test::runPostedMessages();
}
