// The flat list of each note's selected points answers as the point selection's own set does
// (ids with a slot each and far-flung ids searched in the list), follows every change of the
// selection, and is made again only when the selection changes: a crowd's frames ask it for every
// note in view.
#include "pianoroll/core/PointSelection.h"
#include "pianoroll/paint/SelectedPointsByNote.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace
{
namespace pr = glimmerkey::pianoroll;

std::vector<int> listed (const pr::SelectedPointsByNote::Span& span)
{
    return { span.first, span.second };
}

std::vector<int> inSet (const pr::PointSelection& points, int id)
{
    std::vector<int> out;
    for (auto [at, end] = points.ofNote (id); at != end; ++at)
        out.push_back (at->second);
    return out;
}
} // namespace

TEST (SelectedPointsByNote, AnswersAsTheSelectionDoesAndFollowsItsChanges)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> entries;
    };
    const Case cases[] = {
        { "nothing selected", {} },
        { "points of neighbouring ids", { { 1, 0 }, { 1, 5 }, { 2, 3 }, { 4, 0 }, { 4, 1 }, { 4, 11 } } },
        { "an id too far out for a slot each", { { 3, 2 }, { 2000000000, 1 }, { 2000000000, 7 } } },
        { "a negative id", { { -5, 1 }, { 0, 0 }, { 6, 2 } } },
    };
    const int asked[] = { -5, -1, 0, 1, 2, 3, 4, 5, 6, 1999999999, 2000000000 };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        pr::PointSelection points;
        for (const auto& [id, index] : c.entries)
            points.insert (id, index);
        pr::SelectedPointsByNote byNote;
        byNote.refresh (points);
        for (const int id : asked)
            EXPECT_EQ (listed (byNote.ofNote (id)), inSet (points, id)) << "note " << id;

        // A point added and one taken away are followed at the next refresh.
        points.insert (4, 2);
        if (! c.entries.empty())
            points.erase (c.entries.front().first, c.entries.front().second);
        byNote.refresh (points);
        for (const int id : asked)
            EXPECT_EQ (listed (byNote.ofNote (id)), inSet (points, id)) << "note " << id << " after a change";
    }
}

TEST (SelectedPointsByNote, AWholeCrowdsPointsAreListedOnceForAllItsFrames)
{
    // A point of each of 20,000 notes (a click on a point of a selected crowd), asked by every
    // note on each of a few frames: listed once, then read.
    pr::PointSelection points;
    for (int id = 1; id <= 20000; ++id)
        points.insert (id, 5);
    pr::SelectedPointsByNote byNote;
    for (int frame = 0; frame < 3; ++frame)
        for (int id = 1; id <= 20000; ++id)
        {
            byNote.refresh (points);
            const auto [first, last] = byNote.ofNote (id);
            ASSERT_EQ (last - first, 1);
            ASSERT_EQ (*first, 5);
        }
    EXPECT_EQ (byNote.rebuildCount(), 1u);
    points.clear();
    byNote.refresh (points);
    EXPECT_EQ (byNote.ofNote (7).first, byNote.ofNote (7).second);
    EXPECT_EQ (byNote.rebuildCount(), 2u);
}

TEST (SelectedPointsByNote, AFrameWhoseListsCouldNotBeMadeLeavesTheNextFrameToMakeThem)
{
    // A paint near the memory's end may fail at any of the lists' allocations: the next frame
    // must answer for the new selection, not read half-made lists or the old selection's.
    pr::PointSelection before, after;
    before.insert (1, 0);
    for (int id = 10; id < 300; ++id)
        after.insert (id, id % 5);
    for (int skipped = 0;; ++skipped)
    {
        SCOPED_TRACE (skipped);
        pr::SelectedPointsByNote byNote;
        byNote.refresh (before);
        bool failed = false;
        {
            const glimmerkey::testsupport::FailingAllocationAt refused { skipped };
            try
            {
                byNote.refresh (after);
            }
            catch (const std::bad_alloc&)
            {
            }
            failed = refused.failed();
        }
        byNote.refresh (after);
        for (const int id : { 1, 10, 150, 299, 300 })
            EXPECT_EQ (listed (byNote.ofNote (id)), inSet (after, id)) << "note " << id;
        if (! failed)
            break;
    }
}
