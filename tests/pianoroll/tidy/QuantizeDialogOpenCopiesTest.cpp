// Opening the quantize dialog over a whole big selection, its first preview included: what it
// allocates grows with the selected notes by the session's snapshot and the engine's copy of
// each, and a cell for each note the preview moves. The first preview copied every selected note, curves and all, into the quantize
// engine, and the notes the engine gave back were copied once more into the sketch's new cells:
// over 400,000 selected bent notes near the app's address-space cap that held the window for
// seconds. Cancel still gives every note back as it was.
#include "dialogs/tidy/QuantizeDialog.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/tidy/QuantizeSession.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;

namespace
{
/** The allocations opening the dialog (and its first preview) make over `count` curved notes
    played a little off the grid, every one selected; Cancel then puts every note back. */
std::int64_t allocationsOpening (int count)
{
    RollBench bench { RollBench::Options { 800, 500 } };
    auto& sequence = bench.sequence();
    NoteList notes;
    for (int i = 0; i < count; ++i)
        notes.push_back (curvedNote (36 + i % 48, i * 0.25 + 0.03));
    sequence.replaceAllNotesWithNewIds (std::move (notes));
    sequence.clearHistory();
    const auto before = sequence.copyNotes();
    std::vector<int> ids;
    for (const auto& n : before)
        ids.push_back (n.id);
    selectNotes (bench.roll().context(), ids);
    bench.tick();

    auto& sessions = bench.roll().editSessions();
    dialogs::QuantizeDialog* dialog = nullptr;
    std::int64_t allocations = 0;
    {
        const testsupport::AllocationCounter counted;
        dialog = pianoroll::quantizeSession::open (sessions, bench.roll().context());
        allocations = counted.count();
    }
    EXPECT_NE (dialog, nullptr);
    EXPECT_FALSE (sequence.copyNotes() == before) << "the first preview moves the notes";
    if (dialog != nullptr && dialog->onCancel)
        dialog->onCancel();
    test::runPostedMessages();
    EXPECT_EQ (sessions.openCount(), 0u);
    EXPECT_TRUE (sequence.copyNotes() == before) << "Cancel puts every note back";
    return allocations;
}
} // namespace

TEST (QuantizeDialogOpening, CopiesEachSelectedNoteForTheSnapshotAndTheEngineOnly)
{
    constexpr int small = 100, big = 1000;
    const auto inSmall = allocationsOpening (small);
    const auto inBig = allocationsOpening (big);
    const double perNote = (double) (inBig - inSmall) / (double) (big - small);
    // A copy of a note costs an allocation per curve it carries (five here): the snapshot and the
    // engine's list are two such copies, and the quantized notes move into cells of one
    // allocation each (11 a note). A third copy of each, into the sketch's new cells, is 16.
    EXPECT_LT (perNote, 13.0) << inSmall << " allocations over " << small << " notes, " << inBig << " over " << big;
}
