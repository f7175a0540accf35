// A groove dialog's preview over a big sketch: each turn of a control grooves every note, and a
// step that copied every note, curves and all, into a new list asked the heap for thousands of
// blocks each time (near the memory's end each of them waits). A later step writes over the notes
// the last one replaced, and shows exactly what a fresh dialog shows.
#include "dialogs/tidy/GrooveDialog.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/tidy/GrooveSession.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;
namespace gs = glimmerkey::pianoroll::grooveSession;

namespace
{
constexpr int noteCount = 1000;

struct GrooveStepCase
{
    const char* name;
    /** The dialog works on the selection (the first half of the notes) rather than every note. */
    bool selectionScope;
};

std::ostream& operator<< (std::ostream& out, const GrooveStepCase& c)
{
    return out << c.name;
}

/** Curved notes a 1/16 apart: a swing moves every other one. */
struct GroovePreviewSteps : ::testing::TestWithParam<GrooveStepCase>
{
    RollBench bench { RollBench::Options { 800, 500 } };
    model::NoteSequence& sequence = bench.sequence();
    pianoroll::RollSessions& sessions = bench.roll().editSessions();
    NoteList before;

    GroovePreviewSteps()
    {
        NoteList notes;
        for (int i = 0; i < noteCount; ++i)
            notes.push_back (curvedNote (36 + i % 48, i * 0.25));
        sequence.replaceAllNotesWithNewIds (std::move (notes));
        sequence.clearHistory();
        before = sequence.copyNotes();
        std::vector<int> firstHalf;
        for (int i = 0; i < noteCount / 2; ++i)
            firstHalf.push_back (before[(std::size_t) i].id);
        selectNotes (bench.roll().context(), firstHalf);
        bench.tick();
    }

    dialogs::GrooveDialog* open()
    {
        auto* dialog = gs::open (sessions, bench.roll().context());
        if (dialog != nullptr && GetParam().selectionScope)
        {
            dialog->selectionScope = true;
            dialog->onScopeChanged (true);
        }
        return dialog;
    }

    static void swing (dialogs::GrooveDialog& dialog, float amount)
    {
        dialog.settings.swing = amount;
        dialog.onChange (dialog.settings);
    }

    void cancel()
    {
        gs::openDialog (sessions)->onCancel();
        test::runPostedMessages();
    }
};
} // namespace

TEST_P (GroovePreviewSteps, ALaterStepAllocatesFarLessThanANotePerNoteAndShowsWhatAFreshDialogShows)
{
    auto* dialog = open();
    ASSERT_NE (dialog, nullptr);
    swing (*dialog, 1.0f);
    ASSERT_NE (sequence.copyNotes(), before) << "the first step moves the offbeats";
    // The sketch's store refills the cells of a note written two publishes ago (the last one's
    // may still be read); the first step's were the notes as opened, which the session keeps.
    swing (*dialog, 0.7f);
    std::int64_t allocations = 0;
    {
        const testsupport::AllocationCounter counted;
        swing (*dialog, 0.5f);
        allocations = counted.count();
    }
    // A copy of every note costs an allocation per curve it carries (three here) and more.
    EXPECT_LT (allocations, noteCount / 8) << "allocations at a later step over " << noteCount << " notes";
    const auto later = sequence.copyNotes();
    cancel();
    EXPECT_EQ (sequence.copyNotes(), before) << "Cancel puts every note back";
    EXPECT_EQ (sequence.undoDepth(), 0);

    // Nothing of the first step's notes shows through the later one.
    dialog = open();
    ASSERT_NE (dialog, nullptr);
    swing (*dialog, 0.5f);
    EXPECT_EQ (sequence.copyNotes(), later);
    cancel();
}

INSTANTIATE_TEST_SUITE_P (BothScopes, GroovePreviewSteps,
                          ::testing::Values (GrooveStepCase { "EveryNote", false }, GrooveStepCase { "Selection", true }),
                          [] (const ::testing::TestParamInfo<GrooveStepCase>& info) { return std::string (info.param.name); });
