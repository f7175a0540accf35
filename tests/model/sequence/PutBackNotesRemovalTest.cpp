// Notes put back by their cells (a dialog's Cancel giving the sequence its cells of the opening
// again) are held by those cells alone until the list is read; removing them again judged each by
// the list's copy, so every note was first copied out of its cell only to go. A join panel opened
// again after its Cancel over a whole big selection paid a copy of every note for nothing.
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"

#include "support/AllocationCounter.h"
#include "support/TwoPointBends.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

using namespace glimmerkey::model;

namespace
{
/** The allocations of deleting every note of a sketch of `count` bent notes once its cells have
    put them back; the notes, and the undo of the delete, are checked too. */
std::int64_t allocationsDeletingPutBackNotes (int count)
{
    NoteSequence seq;
    glimmerkey::testsupport::fillWithTwoPointBends (seq, count);
    const auto before = seq.copyNotes();
    std::set<int> ids;
    for (const auto& n : before)
        ids.insert (n.id);
    const auto cells = seq.shareNoteCells();
    seq.removeNotes (ids);
    seq.shareCellsThen (cells, {});
    seq.clearHistory();
    std::int64_t allocations = 0;
    {
        const glimmerkey::testsupport::AllocationCounter counted;
        EditTransaction step (seq);
        seq.removeNotes (ids);
        step.commit();
        allocations = counted.count();
    }
    EXPECT_EQ (seq.noteCount(), 0);
    seq.undo();
    EXPECT_TRUE (seq.copyNotes() == before) << "the delete is undone whole";
    return allocations;
}
} // namespace

TEST (PutBackNotesRemoval, NotesPutBackByTheirCellsGoAgainWithoutACopyOfEach)
{
    constexpr int small = 200, big = 2000;
    const auto inSmall = allocationsDeletingPutBackNotes (small);
    const auto inBig = allocationsDeletingPutBackNotes (big);
    // A copy of each note costs an allocation for its curve at least: what grows with the notes
    // stays far below that.
    EXPECT_LT (inBig - inSmall, (big - small) / 4) << inSmall << " allocations over " << small << " notes, " << inBig << " over " << big;
}
