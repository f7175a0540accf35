// The stacked-copy finder as the message thread asks it: a search bigger than the work an ask may
// do stops within that work and goes on in a job, the ask answers with no marks meanwhile, and
// the job's answer is the one the search finds when it runs whole here; a newer ask cancels the
// older search, a scroll over the same notes waits for it, and an answer arriving after the
// finder is gone does nothing.
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/engines/BackgroundStackedDuplicates.h"
#include "pianoroll/engines/StackSearchWork.h"
#include "pianoroll/engines/StackedDuplicates.h"
#include "support/HeldJobs.h"
#include "support/PileWithCopies.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace glimmerkey;
using pianoroll::NoteIdSet;
using pianoroll::RollNotes;

namespace
{
namespace backgroundsearch
{
constexpr double everything = std::numeric_limits<double>::infinity();

RollNotes rollNotesOf (const std::vector<model::NoteData>& list)
{
    RollNotes::Cells cells;
    for (const auto& n : list)
        cells.push_back (std::make_shared<const model::NoteData> (n));
    RollNotes notes;
    notes.assign (cells);
    return notes;
}

/** A pile held at one start with copies laid on some of its notes, and a few short notes and
    copies later on: stacked copies to find, in a search far bigger than `smallWork`. */
std::vector<model::NoteData> pileWithCopies (int count)
{
    auto notes = testsupport::pileWithCopies (count);
    for (int i = 0; i < 20; ++i)
    {
        model::NoteData n;
        n.id = (int) notes.size() + 1;
        n.noteNumber = 60 + i % 3;
        n.startBeat = 40.0 + i;
        n.lengthBeats = 1.0;
        notes.push_back (n);
        if (i % 4 == 0)
        {
            n.id = (int) notes.size() + 1;
            notes.push_back (n);
        }
    }
    return notes;
}

struct Answer
{
    NoteIdSet extra, kept;
};

Answer searchedHere (const RollNotes& notes, std::uint64_t version, const NoteIdSet& selection, int primaryId, double from, double to)
{
    pianoroll::StackedDuplicates whole;
    whole.refresh (notes, version, selection, primaryId, from, to);
    return { whole.duplicates(), whole.kept() };
}

/** The finder's marks are those of the whole search run here, and tell every note the span asked
    about (a finder that searched more than the span may tell more notes, just as exactly). */
void expectMarksOfTheWholeSearch (const pianoroll::BackgroundStackedDuplicates& finder, const RollNotes& notes, std::uint64_t version,
                                  const NoteIdSet& selection, int primaryId, double from, double to)
{
    const auto whole = searchedHere (notes, version, selection, primaryId, -everything, everything);
    for (const int id : finder.duplicates())
        EXPECT_TRUE (whole.extra.contains (id)) << id;
    for (const int id : finder.kept())
        EXPECT_TRUE (whole.kept.contains (id)) << id;
    int told = 0;
    for (const auto& n : notes)
        if (n.startBeat <= to && n.startBeat + n.lengthBeats >= from)
        {
            EXPECT_EQ (finder.duplicates().contains (n.id), whole.extra.contains (n.id)) << n.id;
            EXPECT_EQ (finder.kept().contains (n.id), whole.kept.contains (n.id)) << n.id;
            told += whole.extra.contains (n.id) ? 1 : 0;
        }
    EXPECT_GT (told, 0) << "the span holds extra copies";
}

struct BackgroundStackedDuplicatesTest : ::testing::Test
{
    /** Far less than the pile's search needs. */
    static constexpr std::size_t smallWork = 2000;

    test::HeldJobs jobs;
    pianoroll::BackgroundStackedDuplicates finder;
    int answers = 0;
    RollNotes notes = rollNotesOf (pileWithCopies (300));
    NoteIdSet noSelection;

    BackgroundStackedDuplicatesTest()
    {
        jobs.holding = true;
        finder.runWith (&jobs, [this] { ++answers; });
    }

    bool ask (std::uint64_t version, double from = -everything, double to = everything, const NoteIdSet& selection = {}, int primaryId = -1)
    {
        return finder.refresh (notes, version, selection, primaryId, from, to, smallWork);
    }
};

TEST_F (BackgroundStackedDuplicatesTest, ASearchBiggerThanTheAskGoesToAJobWhoseAnswerIsTheWholeSearchsAnswer)
{
    struct Case
    {
        const char* what;
        double from, to;
        NoteIdSet selection;
        int primaryId;
    };
    const Case cases[] = {
        { "the whole sketch", -everything, everything, {}, -1 },
        { "the pile's first beats in view", 0.0, 6.0, {}, -1 },
        { "with copies chosen", -everything, everything, NoteIdSet { 1, 11, 301 }, 301 },
    };
    std::uint64_t version = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ++version;
        const auto before = finder.stepsDoneHere();
        const int answersBefore = answers;
        EXPECT_FALSE (ask (version, c.from, c.to, c.selection, c.primaryId));
        EXPECT_TRUE (finder.duplicates().empty());
        EXPECT_TRUE (finder.kept().empty());
        EXPECT_TRUE (finder.searching());
        // Stopped within its work, give or take the one step that went past it (the biggest
        // counts the filing of every note at once).
        EXPECT_LE (finder.stepsDoneHere() - before, smallWork + pianoroll::noteFilingSteps * notes.size());
        ASSERT_EQ (jobs.held.size(), 1u);

        jobs.runAndDeliver();
        EXPECT_EQ (answers, answersBefore + 1) << "the answer is told when it arrives";
        const auto stepsAfterJob = finder.stepsDoneHere();
        EXPECT_TRUE (ask (version, c.from, c.to, c.selection, c.primaryId));
        EXPECT_EQ (finder.stepsDoneHere(), stepsAfterJob) << "the ask takes the job's answer as it is";
        expectMarksOfTheWholeSearch (finder, notes, version, c.selection, c.primaryId, c.from, c.to);
        EXPECT_TRUE (jobs.held.empty());
    }
}

TEST_F (BackgroundStackedDuplicatesTest, ASearchThatFitsIsAnsweredAtOnceWithoutAJob)
{
    notes = rollNotesOf (pileWithCopies (3));
    EXPECT_TRUE (finder.refresh (notes, 1, noSelection, -1));
    EXPECT_TRUE (jobs.held.empty());
    const auto expected = searchedHere (notes, 1, noSelection, -1, -everything, everything);
    EXPECT_FALSE (expected.extra.empty());
    EXPECT_EQ (finder.duplicates(), expected.extra);
    EXPECT_EQ (finder.kept(), expected.kept);
}

TEST_F (BackgroundStackedDuplicatesTest, ANewerVersionCancelsTheOlderSearchAndOnlyItsOwnAnswerIsTaken)
{
    EXPECT_FALSE (ask (1));
    EXPECT_FALSE (ask (2));
    EXPECT_EQ (finder.searchesStarted(), 2);
    EXPECT_EQ (finder.searchesCancelled(), 1);
    ASSERT_EQ (jobs.held.size(), 2u);

    // The cancelled search ends (its job sees the cancel) and its end is dropped.
    jobs.runJobs();
    auto& older = jobs.held[0];
    auto olderEnd = older.completion;
    const auto olderResult = older.result;
    olderEnd (olderResult);
    EXPECT_EQ (answers, 0);
    EXPECT_FALSE (ask (2)) << "still waiting for the newer search";
    EXPECT_FALSE (ask (1)) << "the older version's ask is not answered by its cancelled search";
    EXPECT_EQ (finder.searchesCancelled(), 2);

    EXPECT_FALSE (ask (3));
    jobs.runAndDeliver();
    EXPECT_EQ (answers, 1);
    EXPECT_TRUE (ask (3));
    const auto expected = searchedHere (notes, 3, noSelection, -1, -everything, everything);
    EXPECT_EQ (finder.duplicates(), expected.extra);
    EXPECT_EQ (finder.kept(), expected.kept);
}

TEST_F (BackgroundStackedDuplicatesTest, ACancelledSearchLetsGoOfItsNotesWhenItsJobEndsNotWhenItsEndArrives)
{
    // The older version's notes are held by its search alone, as a step's after a drag over
    // every note moved on.
    std::weak_ptr<const model::NoteCellList> olderCells;
    {
        auto older = rollNotesOf (pileWithCopies (300));
        olderCells = older.sharedCells();
        EXPECT_FALSE (finder.refresh (older, 1, noSelection, -1, -everything, everything, smallWork));
    }
    EXPECT_FALSE (ask (2));
    ASSERT_EQ (finder.searchesCancelled(), 1);
    ASSERT_FALSE (olderCells.expired());

    jobs.runJobs(); // the completions wait, as they do behind a busy message thread
    EXPECT_TRUE (olderCells.expired());
    jobs.deliver();
    EXPECT_EQ (answers, 1);
    EXPECT_TRUE (ask (2));
}

TEST_F (BackgroundStackedDuplicatesTest, AScrollOverTheSameNotesWaitsForTheSearchUnderWay)
{
    EXPECT_FALSE (ask (1, 0.0, 4.0));
    EXPECT_FALSE (ask (1, 1.0, 5.0));
    EXPECT_EQ (finder.searchesCancelled(), 0);
    EXPECT_EQ (finder.searchesStarted(), 1);
    jobs.runAndDeliver();
    EXPECT_EQ (answers, 1);
    // The job filed the notes around the span it was asked: the scroll is answered from them.
    EXPECT_TRUE (ask (1, 1.0, 5.0));
    EXPECT_EQ (finder.searchesStarted(), 1);
    expectMarksOfTheWholeSearch (finder, notes, 1, noSelection, -1, 1.0, 5.0);
}

TEST_F (BackgroundStackedDuplicatesTest, AnAnswerArrivingAfterTheFinderIsGoneDoesNothing)
{
    auto gone = std::make_unique<pianoroll::BackgroundStackedDuplicates>();
    gone->runWith (&jobs, [this] { ++answers; });
    EXPECT_FALSE (gone->refresh (notes, 1, noSelection, -1, -everything, everything, smallWork));
    gone.reset();
    jobs.runAndDeliver();
    EXPECT_EQ (answers, 0);
}
} // namespace backgroundsearch
} // namespace
