// The notes pass asks of every note in view whether it is selected: the answers are the
// selection's own, kept while the selected set stays, and made again when it changes.
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/paint/SelectedIdBits.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

using glimmerkey::pianoroll::RollSelection;
using glimmerkey::pianoroll::SelectedIdBits;

TEST (SelectedIdBits, AnswersAsTheSelectionDoesAndIsMadeAgainOnlyWhenItChanges)
{
    struct Case
    {
        const char* name;
        std::vector<int> ids;
        int primary;
    };
    const std::vector<Case> cases = {
        { "a few ids", { 3, 7, 8 }, -1 },
        { "a primary note outside the set", { 2, 5 }, 11 },
        { "an id far beyond the others (answered by the set)", { 1, 4, 1 << 28 }, -1 },
        { "nothing selected", {}, -1 },
        { "only a primary note", {}, 0 },
    };
    const std::vector<int> asked = { -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 1 << 28, (1 << 28) + 1 };
    SelectedIdBits bits;
    RollSelection selection;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        selection.notes.clear();
        for (const int id : c.ids)
            selection.notes.insert (id);
        selection.primaryId = c.primary;
        bits.refresh (selection);
        for (const int id : asked)
            EXPECT_EQ (bits.isSelected (id), selection.isSelected (id)) << "id " << id;
    }

    // The same set asked again keeps its answers without making them again; a change to it is
    // seen at the next refresh.
    selection.notes.clear();
    selection.notes.insert (4);
    bits.refresh (selection);
    const auto made = bits.rebuildCount();
    bits.refresh (selection);
    EXPECT_EQ (bits.rebuildCount(), made);
    EXPECT_TRUE (bits.isSelected (4));
    selection.notes.erase (4);
    selection.notes.insert (6);
    bits.refresh (selection);
    EXPECT_FALSE (bits.isSelected (4));
    EXPECT_TRUE (bits.isSelected (6));
}

TEST (SelectedIdBits, AFrameWhoseBitsCouldNotBeMadeLeavesTheNextFrameToMakeThem)
{
    // A paint near the memory's end may fail while the bits are made: the next frame must answer
    // for the new set, not for the bits of the one before it.
    SelectedIdBits bits;
    RollSelection selection;
    for (const int id : { 1, 2, 3 })
        selection.notes.insert (id);
    bits.refresh (selection);
    selection.notes.clear();
    for (int id = 10; id < 400; ++id)
        selection.notes.insert (id);
    {
        const glimmerkey::testsupport::FailingAllocationAt refused { 0 };
        EXPECT_THROW (bits.refresh (selection), std::bad_alloc);
        EXPECT_TRUE (refused.failed());
    }
    bits.refresh (selection);
    for (const int id : { 1, 2, 3, 10, 200, 399, 400 })
        EXPECT_EQ (bits.isSelected (id), selection.isSelected (id)) << "id " << id;
}
