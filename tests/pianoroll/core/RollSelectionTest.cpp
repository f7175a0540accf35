/*
 * Fills a selection by hand, with no roll around it, and asks which notes, points and segments
 * count as selected and when points act as one group. Notes go by id, points and segments by a
 * note id and an index. Several answers combine more than one field, so the tests change a field
 * or two and ask again.
 */
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/core/RollTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace glimmerkey::pianoroll;

TEST (RollSelection, ThePrimaryNoteCountsAsSelectedWithAnEmptySet)
{
    RollSelection s;
    s.primaryId = 4;
    EXPECT_TRUE (s.isSelected (4));
    EXPECT_FALSE (s.isSelected (5));
    s.notes.insert (5);
    EXPECT_TRUE (s.isSelected (5));
}

// -1 stands for no note both as the primary id and as the id asked about, so comparing the two
// alone would call it selected.
TEST (RollSelection, NoNoteIsNeverSelected)
{
    struct Case
    {
        int primary;
        std::vector<int> set;
        int id;
        bool expected;
    };
    const Case cases[] = {
        { -1, {}, -1, false }, // nothing selected: "no note" is not selected
        { -1, { 3 }, -1, false }, { 5, {}, 5, true }, { -1, { 2, 7 }, 7, true }, { 5, { 2 }, 3, false }, { 5, { 2 }, -2, false },
    };
    for (const auto& c : cases)
    {
        RollSelection s;
        s.primaryId = c.primary;
        for (const int id : c.set)
            s.notes.insert (id);
        EXPECT_EQ (s.isSelected (c.id), c.expected) << "primary " << c.primary << " id " << c.id;
    }
}

TEST (RollSelection, TheActiveSegmentSelectsItsTwoEndPoints)
{
    RollSelection s;
    // Segment k runs from point k to point k + 1, so segment 2 selects points 2 and 3 although the
    // point set stays empty.
    s.activeSegmentNote = 7;
    s.activeSegmentIndex = 2;
    EXPECT_TRUE (s.isPointSelected (7, 2));
    EXPECT_TRUE (s.isPointSelected (7, 3));
    EXPECT_FALSE (s.isPointSelected (7, 4));
    EXPECT_FALSE (s.isPointSelected (8, 2));
}

TEST (RollSelection, SegmentRunsJoinConsecutiveIndices)
{
    RollSelection s;
    // Insertion order must not matter: 1, 2 and 3 join into one run that ends at the last index
    // plus one, { 1, 4 }, and the lone 6 gives { 6, 7 }.
    for (int k : { 6, 1, 3, 2 })
        s.segments.insert (9, k);
    // Index 0 would stretch the first run to { 0, 4 } if the note id were ignored.
    s.segments.insert (10, 0);
    const std::vector<std::pair<int, int>> expected { { 1, 4 }, { 6, 7 } };
    EXPECT_EQ (s.selectedSegmentRuns (9), expected);
    EXPECT_TRUE (s.selectedSegmentRuns (11).empty());
}

TEST (RollSelection, PointBoxAndPointCommandsDependOnToolCountAndGroup)
{
    RollSelection s;
    s.points.insert (1, 0);
    s.points.insert (1, 1);
    // With two points selected, the pencil needs the group flag and the point tool does not. A
    // selected segment hides the box but leaves the points active.
    struct Case { int tool; bool group; bool segment; bool box; bool active; } cases[] = {
        { toolPoint, false, false, true, true },
        { toolPoint, false, true, false, true },
        { toolPencil, false, false, false, false },
        { toolPencil, true, false, true, true },
        { toolSelect, true, false, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tool);
        s.groupPointSelection = c.group;
        s.segments.clear();
        if (c.segment)
            s.segments.insert (1, 0);
        EXPECT_EQ (s.showsPointSelectionBox (c.tool), c.box);
        EXPECT_EQ (s.pointSelectionActive (c.tool), c.active);
    }
    s.points.insert (1, 2);
    s.groupPointSelection = false;
    EXPECT_TRUE (s.showsPointSelectionBox (toolPencil)); // three points always show the box
}

TEST (RollSelection, ASinglePointNeverMovesWithAGroup)
{
    RollSelection s;
    s.points.insert (3, 1);
    s.groupPointSelection = true;
    EXPECT_FALSE (s.movesWithPointGroup (3, 1, toolPoint));
    // A group takes a second point. The flag then carries it under the pencil, while the point
    // tool manages without the flag until a segment is selected.
    s.points.insert (3, 2);
    EXPECT_TRUE (s.movesWithPointGroup (3, 1, toolPencil));
    EXPECT_FALSE (s.movesWithPointGroup (3, 5, toolPoint));
    s.groupPointSelection = false;
    EXPECT_TRUE (s.movesWithPointGroup (3, 1, toolPoint));
    s.segments.insert (3, 0);
    EXPECT_FALSE (s.movesWithPointGroup (3, 1, toolPoint));
}

TEST (RollSelection, ThePointsChangeStampMovesWithTheirContentsAlone)
{
    // The roll's layout keys on the stamp instead of walking every selected point: a change it
    // missed would leave the on-note controls where the old points were.
    PointSelection points;
    EXPECT_EQ (points.changeStamp(), 0u) << "empty since made";
    std::vector<std::uint64_t> seen { points.changeStamp() };
    const auto changes = [&] (const char* what, bool expected) {
        SCOPED_TRACE (what);
        const bool moved = points.changeStamp() != seen.back();
        EXPECT_EQ (moved, expected);
        if (moved)
        {
            // A stamp used before would make changed points look unchanged to whoever kept it, so
            // a new one is compared with all seen so far.
            EXPECT_EQ (std::count (seen.begin(), seen.end(), points.changeStamp()), 0) << "a stamp came back";
            seen.push_back (points.changeStamp());
        }
    };
    points.insert (3, 1);
    changes ("a point selected", true);
    points.insert (3, 1);
    changes ("the same point again", false);
    points.erase (3, 2);
    changes ("a point not selected taken out", false);
    const auto copy = points;
    EXPECT_EQ (copy.changeStamp(), points.changeStamp()) << "a copy holds the same points";
    // One out and one in leaves the count at 1, so a stamp made from the count would miss this.
    points.erase (3, 1);
    points.insert (3, 2);
    changes ("another point at the same count", true);
    points.clear();
    changes ("cleared", true);
    points.clear();
    changes ("cleared again", false);
    const auto cleared = points.changeStamp();
    // The old stamp returns with the old points, so this step can't go through the lambda, which
    // rejects a repeated stamp.
    points = copy;
    EXPECT_EQ (points.changeStamp(), copy.changeStamp()) << "the copy put back holds the points it held";
    EXPECT_NE (points.changeStamp(), cleared);
}
