// A paste of a big clipboard (Ctrl+V after Ctrl+C over the whole sketch) and the first chord step
// of a big selection (Ctrl+Shift+Up) add their copies in a job: the sketch stays as it is while
// the job runs, then it holds exactly what adding them on the message thread leaves, in one undo
// step that gives the sketch back exactly; a cancel leaves it as it was, a second paste while the
// job runs adds nothing more, and copies pasted beside an edit made meanwhile go in beside it.
#include "model/NoteSequence.h"
#include "model/sequence/LateRelease.h"
#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/WindowJobStatus.h"
#include "pianoroll/keys/AddedCopiesJob.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/support/RollBench.h"
#include "support/BentSketch.h"
#include "support/HeldJobs.h"
#include "platform/AddressSpaceProbe.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
using NoteList = model::NoteSequence::NoteList;

/** The smallest sketch whose whole copy is added in a job. */
NoteList bentNotes()
{
    NoteList notes;
    for (int i = 0; i < (int) pr::addedCopiesJob::copiesForJob; ++i)
        notes.push_back (benchsupport::bentNote (i));
    return notes;
}

/** Where two note lists first differ ("same" when they do not), short enough to read in a
    failure over thousands of notes. */
std::string firstDifference (const NoteList& a, const NoteList& b)
{
    if (a.size() != b.size())
        return "sizes " + std::to_string (a.size()) + " and " + std::to_string (b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (! (a[i] == b[i]))
            return "note " + std::to_string (i) + ": id " + std::to_string (a[i].id) + " / " + std::to_string (b[i].id) + ", key "
                   + std::to_string (a[i].noteNumber) + " / " + std::to_string (b[i].noteNumber) + ", start " + std::to_string (a[i].startBeat)
                   + " / " + std::to_string (b[i].startBeat);
    return "same";
}

/** A roll over the bent notes, every one selected; with `jobs`, its jobs wait for the test. */
struct CopiesRoll
{
    RollBench bench { RollBench::Options { 1200, 800 } };
    juce::String shownText, cancelledText;
    std::shared_ptr<platform::JobProgress> shownJob;

    explicit CopiesRoll (platform::JobRegistry* jobs)
    {
        if (jobs != nullptr)
        {
            pr::RollServices services;
            services.clock = &bench.clock();
            services.jobs = jobs;
            bench.roll().linkServices (services);
        }
        auto& status = bench.roll().registries().folderStates.get<pr::WindowJobStatus>();
        status.showJob = [this] (const juce::String& text, std::shared_ptr<platform::JobProgress> job) {
            shownText = text;
            shownJob = std::move (job);
        };
        status.showCancelled = [this] (const juce::String& text) { cancelledText = text; };
        bench.sequence().replaceAllNotesWithNewIds (bentNotes());
        bench.tick();
        bench.typeKey ("Ctrl+A");
        bench.typeKey ("Ctrl+C");
    }

    NoteList notes() { return bench.sequence().copyNotes(); }
};

/** What the key leaves when the copies are added here, one by one (a roll without a pool). */
NoteList leftByKeyHere (const char* key)
{
    CopiesRoll here (nullptr);
    EXPECT_TRUE (here.bench.typeKey (key));
    return here.notes();
}

struct AddedCopiesJobFixture : ::testing::Test
{
    test::HeldJobs jobs; // outlives the roll, as the window's pool does
    CopiesRoll roll { &jobs };

    AddedCopiesJobFixture() { jobs.holding = true; }

    int copyJobs() const
    {
        int n = 0;
        for (const auto& h : jobs.held)
            n += ! h.ran && (h.name == "Paste" || h.name == "Chord copy") ? 1 : 0;
        return n;
    }
};

TEST (AddedCopiesJob, ABigPasteOrChordCopyIsAddedByAJobExactlyAsHereAndOneUndoGivesTheSketchBack)
{
    const struct
    {
        const char* key;
        const char* shown;
    } cases[] = { { "Ctrl+V", "Pasting notes" }, { "Ctrl+Shift+Up", "Copying the chord" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        const auto expected = leftByKeyHere (c.key);
        test::HeldJobs jobs;
        CopiesRoll roll (&jobs);
        jobs.holding = true;
        const auto before = roll.notes();
        ASSERT_EQ (expected.size(), 2 * before.size());

        ASSERT_TRUE (roll.bench.typeKey (c.key));
        EXPECT_EQ (firstDifference (roll.notes(), before), "same") << "nothing changes before the job ends";
        EXPECT_EQ (roll.bench.undoDepth(), 0);
        EXPECT_EQ (jobs.held.size(), 1u);
        EXPECT_TRUE (roll.shownText.startsWith (c.shown));
        roll.bench.typeKey (c.key);
        EXPECT_EQ (jobs.held.size(), 1u) << "a second press while the copies go in adds none beside them";

        jobs.runAndDeliver();
        EXPECT_EQ (firstDifference (roll.notes(), expected), "same");
        EXPECT_EQ (roll.bench.undoDepth(), 1);
        EXPECT_TRUE (roll.shownText.isEmpty()) << "the status line lets go of the job";
        EXPECT_EQ (roll.bench.state().selection.notes.size(), before.size()) << "the copies are selected";

        roll.bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (firstDifference (roll.notes(), before), "same");
        roll.bench.typeKey ("Ctrl+Y");
        EXPECT_EQ (firstDifference (roll.notes(), expected), "same");
    }
}

/** Held by a paste's `then`, it goes with the paste's run (and the whole note list the run made):
    it tells the thread that freed them. */
struct FreedOn
{
    std::shared_ptr<std::optional<std::thread::id>> where = std::make_shared<std::optional<std::thread::id>>();
    ~FreedOn() { *where = std::this_thread::get_id(); }
};

// A paste's run holds the whole new note list it made (every note of the sketch copied, and the
// copies): freed on the message thread, that stalled the window for seconds at 400,000 bent
// notes, whether the list went in, was passed by or was cancelled.
TEST (AddedCopiesJob, APastesResultIsFreedOffTheMessageThreadHoweverItsJobEnds)
{
    for (const char* ending : { "taken in", "superseded", "cancelled", "made again beside an edit" })
    {
        SCOPED_TRACE (ending);
        const juce::String how (ending);
        std::shared_ptr<platform::JobProgress> shownJob;
        test::HeldJobs jobs; // outlives the roll, as the window's pool does
        RollBench bench { RollBench::Options { 400, 300 } };
        pr::RollServices services;
        services.clock = &bench.clock();
        services.jobs = &jobs;
        bench.roll().linkServices (services);
        NoteList notes; // a few: what is measured is where the run goes, not how big it is
        for (int i = 0; i < 8; ++i)
            notes.push_back (benchsupport::bentNote (i));
        bench.sequence().replaceAllNotesWithNewIds (NoteList (notes));
        bench.tick();
        bench.roll().registries().folderStates.get<pr::WindowJobStatus>().showJob
            = [&shownJob] (const juce::String&, std::shared_ptr<platform::JobProgress> job) { shownJob = std::move (job); };
        jobs.holding = true;
        const auto& context = bench.roll().context();
        auto freedOn = std::make_shared<FreedOn>();
        const auto where = freedOn->where;
        pr::addedCopiesJob::start (context, "Pasting notes", "Paste", notes, [freedOn] (const std::vector<int>&) {});
        freedOn.reset();
        if (how == "superseded")
            pr::addedCopiesJob::start (context, "Pasting notes", "Paste", notes, {});
        else if (how == "cancelled")
            shownJob->cancel(); // as Escape does through the status line's job
        else if (how == "made again beside an edit")
        {
            auto edited = bench.sequence().copyNotes().front();
            edited.startBeat += 100.0;
            bench.sequence().replaceNote (edited.id, edited);
        }
        jobs.runAndDeliver();
        model::LateRelease::shared().drain();
        ASSERT_TRUE (where->has_value()) << "the run has gone once its job ended";
        EXPECT_NE (**where, std::this_thread::get_id()) << "freed on the message thread";
    }
}

TEST_F (AddedCopiesJobFixture, ACancelledPasteLeavesTheSketchAsItWas)
{
    const auto before = roll.notes();
    roll.bench.typeKey ("Ctrl+V");
    ASSERT_NE (roll.shownJob, nullptr);
    roll.shownJob->cancel(); // as Escape does through the status line's job
    jobs.runAndDeliver();
    EXPECT_EQ (firstDifference (roll.notes(), before), "same");
    EXPECT_EQ (roll.bench.undoDepth(), 0);
    EXPECT_TRUE (roll.cancelledText.startsWith ("Paste cancelled"));
    EXPECT_TRUE (roll.shownText.isEmpty());

    roll.bench.typeKey ("Ctrl+V");
    EXPECT_EQ (copyJobs(), 1) << "the cancelled paste no longer holds the next one back";
}

TEST_F (AddedCopiesJobFixture, CopiesPastedWhileANoteIsEditedGoInBesideTheEdit)
{
    roll.bench.typeKey ("Ctrl+V");
    const auto copied = roll.notes().front();
    auto edited = copied;
    edited.startBeat += 100.0;
    roll.bench.sequence().replaceNote (edited.id, edited);
    const auto meanwhile = roll.notes();
    const int depth = roll.bench.undoDepth();

    jobs.runAndDeliver();
    const auto after = roll.notes();
    ASSERT_EQ (after.size(), 2 * meanwhile.size());
    EXPECT_EQ (firstDifference (NoteList (after.begin(), after.begin() + (std::ptrdiff_t) meanwhile.size()), meanwhile), "same");
    // The second note was not edited: its copy shows how far the paste moved every copy.
    const double offset = after[meanwhile.size() + 1].startBeat - meanwhile[1].startBeat;
    EXPECT_DOUBLE_EQ (after[meanwhile.size()].startBeat, copied.startBeat + offset);
    EXPECT_NE (after[meanwhile.size()].startBeat, edited.startBeat) << "the copy is of the note as it was copied";
    EXPECT_EQ (roll.bench.undoDepth(), depth + 1);
}
} // namespace

// The copies go in from the message loop when the job ends, outside any input: at the end of
// memory that is refused as the roll's input is, with the sketch as it was, instead of the
// exception ending the app.
TEST_F (AddedCopiesJobFixture, CopiesThatCannotGoInForWantOfMemoryAreRefusedWithTheSketchAsItWas)
{
    const auto before = roll.notes();
    roll.bench.typeKey ("Ctrl+V");
    // An edit made meanwhile: the copies go in beside it, made again from the notes as they stand.
    auto edited = before.front();
    edited.startBeat += 100.0;
    roll.bench.sequence().replaceNote (edited.id, edited);
    const auto meanwhile = roll.notes();
    const int depth = roll.bench.undoDepth();
    roll.bench.state().panels.warning.visible = false;
    platform::leaveOnlyAddressSpaceForTesting (std::size_t { 64 } << 20);
    EXPECT_NO_THROW (jobs.runAndDeliver());
    platform::leaveOnlyAddressSpaceForTesting (0);
    EXPECT_EQ (firstDifference (roll.notes(), meanwhile), "same");
    EXPECT_EQ (roll.bench.undoDepth(), depth);
    const auto& warning = roll.bench.state().panels.warning;
    EXPECT_TRUE (warning.visible);
    EXPECT_EQ (warning.title, pr::fixedwarnings::outOfMemory.title);
}
