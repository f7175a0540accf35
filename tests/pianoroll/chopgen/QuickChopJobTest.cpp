// K (the last chop again) over a selection big enough to run as a job: the sketch stays as it
// is while the job chops, then it holds exactly what the chop made on the message thread would
// make, in one undo step that gives the sketch back exactly; a cancel leaves it as it was, a
// second K while the job runs starts no second chop, and notes edited meanwhile are chopped as
// they then stand.
#include "model/NoteSequence.h"
#include "pianoroll/chopgen/ChopGeneratorState.h"
#include "pianoroll/chopgen/QuickChop.h"
#include "pianoroll/chopgen/QuickChopJob.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/WindowJobStatus.h"
#include "pianoroll/support/RollBench.h"
#include "support/BentSketch.h"
#include "support/HeldJobs.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
/** The smallest sketch whose whole selection K chops in a job. */
model::NoteSequence::NoteList bentNotes()
{
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < (int) pr::quickChopJob::notesForJob; ++i)
        notes.push_back (benchsupport::bentNote (i));
    return notes;
}

/** A roll over the bent notes, every one selected, with a chop of two slices remembered. */
struct ChopRoll
{
    RollBench bench { RollBench::Options { 1200, 800 } };

    /** Over `notes` (numbered afresh from 1), or the bent notes. */
    explicit ChopRoll (platform::JobRegistry* jobs, model::NoteSequence::NoteList notes = bentNotes())
    {
        if (jobs != nullptr)
        {
            pr::RollServices services;
            services.clock = &bench.clock();
            services.jobs = jobs;
            bench.roll().linkServices (services);
        }
        bench.sequence().replaceAllNotesWithNewIds (std::move (notes));
        bench.tick();
        auto& generator = bench.roll().registries().folderStates.get<pr::ChopGeneratorState>();
        generator.last.slices = 2;
        generator.hasLastChop = true;
        bench.typeKey ("Ctrl+A");
    }

    std::set<int> ids()
    {
        std::set<int> out;
        for (const auto& n : bench.sequence().copyNotes())
            out.insert (n.id);
        return out;
    }
};

/** Where two note lists first differ ("same" when they do not), short enough to read in a
    failure over thousands of notes. */
std::string firstDifference (const model::NoteSequence::NoteList& a, const model::NoteSequence::NoteList& b)
{
    if (a.size() != b.size())
        return "sizes " + std::to_string (a.size()) + " and " + std::to_string (b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (! (a[i] == b[i]))
            return "note " + std::to_string (i) + ": id " + std::to_string (a[i].id) + " / " + std::to_string (b[i].id) + ", start "
                   + std::to_string (a[i].startBeat) + " / " + std::to_string (b[i].startBeat) + ", length " + std::to_string (a[i].lengthBeats)
                   + " / " + std::to_string (b[i].lengthBeats) + ", pitch points " + std::to_string (a[i].pitchPoints.size()) + " / "
                   + std::to_string (b[i].pitchPoints.size());
    return "same";
}

struct QuickChopJobFixture : ::testing::Test
{
    test::HeldJobs jobs; // outlives the roll, as the window's pool does
    ChopRoll roll { &jobs };
    juce::String shownText, cancelledText;
    std::shared_ptr<platform::JobProgress> shownJob;

    QuickChopJobFixture()
    {
        auto& status = roll.bench.roll().registries().folderStates.get<pr::WindowJobStatus>();
        status.showJob = [this] (const juce::String& text, std::shared_ptr<platform::JobProgress> job) {
            shownText = text;
            shownJob = std::move (job);
        };
        status.showCancelled = [this] (const juce::String& text) { cancelledText = text; };
        jobs.holding = true;
    }

    model::NoteSequence& sequence() { return roll.bench.sequence(); }

    int chopJobs() const
    {
        int n = 0;
        for (const auto& h : jobs.held)
            n += h.name == "Quick chop" && ! h.ran ? 1 : 0;
        return n;
    }

    /** What the chop made here leaves of `notes` (numbered 1 on, as the fixture's are). */
    static model::NoteSequence::NoteList choppedHere (const model::NoteSequence::NoteList& notes)
    {
        ChopRoll here (nullptr, notes);
        std::set<int> all;
        for (const auto& n : here.bench.sequence().copyNotes())
            all.insert (n.id);
        pr::quickChop::chopNotes (here.bench.roll().context(), all,
                                  here.bench.roll().registries().folderStates.get<pr::ChopGeneratorState>().last);
        return here.bench.sequence().copyNotes();
    }
};

TEST_F (QuickChopJobFixture, ABigSelectionIsChoppedByAJobIntoExactlyWhatTheChopHereMakesAndOneUndoGivesItBack)
{
    const auto before = sequence().copyNotes();
    const auto expected = choppedHere (before);
    ASSERT_EQ (expected.size(), before.size() * 2);

    roll.bench.typeKey ("K");
    EXPECT_EQ (firstDifference (sequence().copyNotes(), before), "same") << "nothing changes before the job ends";
    EXPECT_EQ (roll.bench.undoDepth(), 0);
    EXPECT_EQ (chopJobs(), 1);
    EXPECT_TRUE (shownText.startsWith ("Chopping notes"));
    ASSERT_NE (shownJob, nullptr);

    roll.bench.typeKey ("K");
    EXPECT_EQ (chopJobs(), 1) << "a second K while the chop runs starts no second chop";

    jobs.runAndDeliver();
    EXPECT_EQ (firstDifference (sequence().copyNotes(), expected), "same");
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    EXPECT_TRUE (shownText.isEmpty()) << "the status line lets go of the job";
    EXPECT_EQ (roll.bench.state().selection.notes.size(), expected.size()) << "the parts are selected";

    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (firstDifference (sequence().copyNotes(), before), "same");
    roll.bench.typeKey ("Ctrl+Y");
    EXPECT_EQ (firstDifference (sequence().copyNotes(), expected), "same");
}

TEST_F (QuickChopJobFixture, ACancelLeavesTheSketchAsItWasAndKChopsAgainAfter)
{
    const auto before = sequence().copyNotes();
    roll.bench.typeKey ("K");
    ASSERT_NE (shownJob, nullptr);
    shownJob->cancel(); // as Escape does through the status line's job
    jobs.runAndDeliver();
    EXPECT_EQ (firstDifference (sequence().copyNotes(), before), "same");
    EXPECT_EQ (roll.bench.undoDepth(), 0);
    EXPECT_TRUE (cancelledText.contains ("cancelled"));
    EXPECT_TRUE (shownText.isEmpty());

    roll.bench.typeKey ("K");
    EXPECT_EQ (chopJobs(), 1) << "the cancelled chop no longer holds K back";
}

TEST_F (QuickChopJobFixture, NotesEditedWhileTheJobChopsAreChoppedAsTheyThenStand)
{
    roll.bench.typeKey ("K");
    const int depth = roll.bench.undoDepth();
    auto edited = sequence().copyNotes();
    edited.front().startBeat += 100.0;
    sequence().replaceNote (edited.front().id, edited.front());
    // A chop saved from the dialog meanwhile is the next K's: this one keeps the chop it was pressed with.
    roll.bench.roll().registries().folderStates.get<pr::ChopGeneratorState>().last.slices = 3;
    roll.bench.tick();
    const auto expected = choppedHere (sequence().copyNotes());
    const int editedDepth = roll.bench.undoDepth();
    ASSERT_GE (editedDepth, depth);

    jobs.runAndDeliver();
    EXPECT_EQ (firstDifference (sequence().copyNotes(), expected), "same");
    EXPECT_EQ (roll.bench.undoDepth(), editedDepth + 1) << "the chop is one step";
}

TEST_F (QuickChopJobFixture, ARollThatShowsAnotherPatternWhileTheJobChopsLeavesBothPatternsAsTheyWere)
{
    // The other pattern's notes share the first pattern's ids (every sequence numbers from 1): a
    // chop taken in over it, or made again there, would cut notes that were never chosen.
    const auto before = sequence().copyNotes();
    model::NoteSequence other;
    other.replaceAllNotesWithNewIds (bentNotes());
    const auto otherBefore = other.copyNotes();

    roll.bench.typeKey ("K");
    ASSERT_EQ (chopJobs(), 1);
    roll.bench.roll().setCurrentModel (&other, 0.0);
    roll.bench.tick();
    EXPECT_TRUE (shownJob == nullptr || shownJob->isCancelled()) << "the job is dropped with the pattern it chops";
    EXPECT_TRUE (cancelledText.startsWith ("Quick chop cancelled"));

    jobs.runAndDeliver();
    roll.bench.tick();
    EXPECT_EQ (firstDifference (other.copyNotes(), otherBefore), "same");
    EXPECT_EQ (firstDifference (sequence().copyNotes(), before), "same");
    EXPECT_EQ (other.undoDepth(), 0);
    roll.bench.roll().setCurrentModel (&sequence(), 0.0); // the bench's own pattern again before it goes
}
} // namespace
