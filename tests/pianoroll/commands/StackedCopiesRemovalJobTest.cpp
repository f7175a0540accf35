// The note menu's Remove duplicates over a pile whose search is far bigger than a frame: it runs as
// a job the status line shows, the sketch stays as it is until the job ends, and then exactly the
// notes the whole search chooses go in one undo step; a cancel leaves the sketch as it was, and
// notes edited while the job searched are searched again before anything goes.
#include "model/NoteSequence.h"
#include "pianoroll/commands/NoteCommands.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/commands/StackedCopiesRemoval.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/WindowJobStatus.h"
#include "pianoroll/engines/StackSearchWork.h"
#include "pianoroll/engines/StackedDuplicates.h"
#include "pianoroll/support/RollBench.h"
#include "support/HeldJobs.h"
#include "support/PileWithCopies.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
struct RemovalJobFixture : ::testing::Test
{
    test::HeldJobs jobs; // outlives the roll, as the window's pool does
    RollBench bench { RollBench::Options { 1200, 800 } };
    juce::String shownText, cancelledText;
    std::shared_ptr<platform::JobProgress> shownJob;

    RemovalJobFixture()
    {
        pr::RollServices services;
        services.clock = &bench.clock();
        services.jobs = &jobs;
        bench.roll().linkServices (services);
        auto& status = bench.roll().registries().folderStates.get<pr::WindowJobStatus>();
        status.showJob = [this] (const juce::String& text, std::shared_ptr<platform::JobProgress> job) {
            shownText = text;
            shownJob = std::move (job);
        };
        status.showCancelled = [this] (const juce::String& text) { cancelledText = text; };
        bench.sequence().replaceAllNotesWithNewIds (testsupport::pileWithCopies (6000));
        bench.tick();
        jobs.holding = true;
    }

    const pr::RollContext& context() { return bench.roll().context(); }

    /** What the whole search, run here, takes away from the notes as they are now. */
    std::set<int> chosenHere()
    {
        const auto& notes = context().model.notes();
        pr::StackedDuplicates whole;
        whole.refresh (notes, context().model.copiedVersion(), {}, -1);
        pr::StackSearchWork all;
        return pr::stackedcopies::copiesToRemove (notes, whole.duplicates(), {}, all);
    }

    std::set<int> ids()
    {
        std::set<int> out;
        for (const auto& n : bench.sequence().copyNotes())
            out.insert (n.id);
        return out;
    }

    void chooseRemoveDuplicates()
    {
        pr::NoteMenuContext m;
        m.noteId = 1;
        pr::notecommands::run (context(), m, pr::notemenu::removeDuplicates);
    }

    /** The removal's jobs waiting to run. */
    int removalJobs() const
    {
        int n = 0;
        for (const auto& h : jobs.held)
            n += h.name == "Remove duplicates" && ! h.ran ? 1 : 0;
        return n;
    }
};

TEST_F (RemovalJobFixture, ABigPileIsRemovedByAJobTheStatusLineShowsAndExactlyTheWholeSearchsChoiceGoes)
{
    const auto expected = chosenHere();
    ASSERT_FALSE (expected.empty());
    const auto before = ids();

    chooseRemoveDuplicates();
    EXPECT_EQ (ids(), before) << "nothing goes before the job ends";
    EXPECT_EQ (bench.undoDepth(), 0);
    EXPECT_EQ (removalJobs(), 1);
    EXPECT_TRUE (shownText.startsWith ("Removing duplicate notes"));
    ASSERT_NE (shownJob, nullptr);

    jobs.runAndDeliver();
    std::set<int> left = before;
    for (const int id : expected)
        left.erase (id);
    EXPECT_EQ (ids(), left);
    EXPECT_EQ (bench.undoDepth(), 1);
    EXPECT_EQ (bench.toast(), "Removed " + juce::String ((int) expected.size()) + " duplicate notes");
    EXPECT_TRUE (shownText.isEmpty()) << "the status line lets go of the job";
    EXPECT_TRUE (cancelledText.isEmpty());
}

TEST_F (RemovalJobFixture, ACancelLeavesTheSketchAsItWas)
{
    const auto before = ids();
    chooseRemoveDuplicates();
    ASSERT_NE (shownJob, nullptr);
    shownJob->cancel(); // as Escape does through the status line's job
    jobs.runAndDeliver();
    EXPECT_EQ (ids(), before);
    EXPECT_EQ (bench.undoDepth(), 0);
    EXPECT_TRUE (cancelledText.contains ("cancelled"));
    EXPECT_TRUE (shownText.isEmpty());
    EXPECT_EQ (removalJobs(), 0);
}

TEST_F (RemovalJobFixture, NotesEditedWhileTheJobSearchesAreSearchedAgainBeforeAnythingGoes)
{
    chooseRemoveDuplicates();
    // The copy laid on the first note moves off it while the job searches.
    const int copyOfFirst = 6001;
    auto moved = bench.sequence().copyNotes();
    for (auto& n : moved)
        if (n.id == copyOfFirst)
        {
            n.startBeat = 900.0;
            bench.sequence().replaceNote (n.id, n);
        }
    bench.tick();
    const auto expected = chosenHere();
    EXPECT_EQ (expected.count (copyOfFirst), 0u);
    EXPECT_EQ (expected.count (1), 0u);
    const auto before = ids();

    jobs.runAndDeliver();
    EXPECT_EQ (ids(), before) << "the job's choice held for notes that changed: nothing went";
    EXPECT_EQ (removalJobs(), 1) << "the notes as they are now are searched again";
    jobs.runAndDeliver();
    std::set<int> left = before;
    for (const int id : expected)
        left.erase (id);
    EXPECT_EQ (ids(), left);
    EXPECT_EQ (bench.undoDepth(), 1);
}
} // namespace
