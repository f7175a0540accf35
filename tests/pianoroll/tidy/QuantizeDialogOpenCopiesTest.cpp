// Opening the quantize dialog over a whole big selection, its first preview included: what it
// allocates grows with the selected notes by the session's snapshot and a copy, in a cell of its
// own, of each note the preview moves. The first preview copied every selected note, curves and
// all, into the quantize engine, and the notes the engine gave back were copied once more into
// the sketch's new cells: over 400,000 selected bent notes near the app's address-space cap that
// held the window for seconds. Later the engine's copy still took every note, moved or not, into
// one list of the whole selection at each preview. Cancel still gives every note back as it was.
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
struct OpeningCosts
{
    std::int64_t openAllocations = 0, changeAllocations = 0;
    std::size_t changeLargestBlock = 0;
};

/** What opening the dialog (and its first preview) allocates over `count` curved notes `offGrid`
    beats after sixteenth lines, every one selected, and what a preview of a change of the START
    knob allocates after it, with its largest block; Cancel then puts every note back. */
OpeningCosts costsOpening (int count, double offGrid)
{
    RollBench bench { RollBench::Options { 800, 500 } };
    auto& sequence = bench.sequence();
    NoteList notes;
    for (int i = 0; i < count; ++i)
        notes.push_back (curvedNote (36 + i % 48, i * 0.25 + offGrid));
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
    OpeningCosts costs;
    {
        const testsupport::AllocationCounter counted;
        dialog = pianoroll::quantizeSession::open (sessions, bench.roll().context());
        costs.openAllocations = counted.count();
    }
    EXPECT_NE (dialog, nullptr);
    EXPECT_EQ (sequence.copyNotes() == before, offGrid == 0.0) << "the first preview moves the notes off the grid";
    if (dialog != nullptr && dialog->onChange)
    {
        dialog->settings.startStrength = 0.5f;
        const testsupport::AllocationCounter counted;
        const testsupport::LargestAllocation largest;
        dialog->onChange (dialog->settings);
        costs.changeAllocations = counted.count();
        costs.changeLargestBlock = largest.bytes();
    }
    if (dialog != nullptr && dialog->onCancel)
        dialog->onCancel();
    test::runPostedMessages();
    EXPECT_EQ (sessions.openCount(), 0u);
    EXPECT_TRUE (sequence.copyNotes() == before) << "Cancel puts every note back";
    return costs;
}
} // namespace

TEST (QuantizeDialogOpening, CopiesEachSelectedNoteForTheSnapshotAndEachMovedOneForItsCellOnly)
{
    // A copy of a note costs an allocation per curve it carries (five here), in a cell of its own
    // one more: the snapshot is five a note, and each note the preview moves six more. A list of
    // every note for the engine cost five a note more, moved or not, and a block of every note at
    // each preview.
    struct Case
    {
        const char* name;
        double offGrid, openPerNote, changePerNote;
    };
    const Case cases[] = {
        { "on the grid: nothing moves", 0.0, 5.5, 0.5 },
        { "off the grid: every note moves", 0.03, 11.5, 6.5 },
    };
    constexpr int small = 100, big = 1000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto inSmall = costsOpening (small, c.offGrid);
        const auto inBig = costsOpening (big, c.offGrid);
        const auto perNote = [] (std::int64_t a, std::int64_t b) { return (double) (b - a) / (double) (big - small); };
        EXPECT_LT (perNote (inSmall.openAllocations, inBig.openAllocations), c.openPerNote)
            << inSmall.openAllocations << " allocations opening over " << small << " notes, " << inBig.openAllocations << " over " << big;
        EXPECT_LT (perNote (inSmall.changeAllocations, inBig.changeAllocations), c.changePerNote)
            << inSmall.changeAllocations << " allocations previewing a change over " << small << " notes, " << inBig.changeAllocations
            << " over " << big;
        // The places, ids and cells of the notes are a few words a note; a list of the notes
        // themselves is hundreds of bytes a note.
        EXPECT_LT (inBig.changeLargestBlock, big * 8 * sizeof (void*))
            << "a preview's largest block over " << big << " notes, each " << sizeof (model::NoteData) << " bytes";
    }
}
