/*
 * Puts clip placements through the drag arithmetic for a move and for pulling either edge, with no
 * view or arrangement involved. The edge in a table row picks the function, and start, length and
 * pattern offset are all compared, so a row also pins what a drag must leave alone. A second test
 * covers the limit that resizeEnd takes as its last argument.
 */
#include "editor/playlist/ClipDragMath.h"

#include <gtest/gtest.h>

using namespace glimmerkey::editor::playlist;

namespace
{
enum class Edge
{
    move,
    start,
    end
};

struct DragCase
{
    const char* name;
    Edge edge;
    ClipDragStart from;
    // In beats. A snap of 0 turns snapping off, and the limit is read for end rows alone, so the
    // other rows pass 0.
    double delta, snap, limit;
    ClipPlacement expected;
};
} // namespace

TEST (ClipDragMath, MovesAndResizesWithSnapAndClamps)
{
    // In "start past the end" the right edge is beat 8, so the start is held at 8 - 0.25 = 7.75
    // and the offset grows by the same 3.75.
    const DragCase cases[] = {
        { "move two beats, snapped", Edge::move, { 4, 4, 0 }, 2.3, 1, 0, { 6, 4, 0 } },
        { "move without snap keeps the fraction", Edge::move, { 4, 4, 0 }, 2.3, 0, 0, { 6.3, 4, 0 } },
        { "move before the start clamps to 0", Edge::move, { 1, 4, 0 }, -3.0, 1, 0, { 0, 4, 0 } },
        { "end grows to the snapped beat", Edge::end, { 0, 4, 0 }, 1.6, 1, 1e9, { 0, 6, 0 } },
        { "end never below a quarter beat", Edge::end, { 0, 1, 0 }, -5.0, 1, 1e9, { 0, 0.25, 0 } },
        { "a play-once clip stops at one pass", Edge::end, { 0, 4, 0 }, 6.0, 1, 4.0, { 0, 4, 0 } },
        { "start moves right: offset follows, right edge stays", Edge::start, { 4, 4, 0 }, 1.0, 1, 0, { 5, 3, 1 } },
        { "start moves left: offset never below 0", Edge::start, { 4, 4, 1 }, -3.0, 1, 0, { 3, 5, 0 } },
        { "start past the end leaves a quarter beat", Edge::start, { 4, 4, 0 }, 10.0, 1, 0, { 7.75, 0.25, 3.75 } },
        { "start without snap", Edge::start, { 4, 4, 2 }, -0.5, 0, 0, { 3.5, 4.5, 1.5 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto got = c.edge == Edge::move    ? ClipDragMath::move (c.from, c.delta, c.snap)
                         : c.edge == Edge::start ? ClipDragMath::resizeStart (c.from, c.delta, c.snap)
                                                 : ClipDragMath::resizeEnd (c.from, c.delta, c.snap, c.limit);
        EXPECT_NEAR (got.start, c.expected.start, 1e-9);
        EXPECT_NEAR (got.length, c.expected.length, 1e-9);
        EXPECT_NEAR (got.patternOffset, c.expected.patternOffset, 1e-9);
    }
}

TEST (ClipDragMath, EndLimitIsOnePassOnlyForPlayOnceClips)
{
    // One pass is what the pattern has left after the offset: 8 - 2 = 6.
    EXPECT_DOUBLE_EQ (ClipDragMath::endLimit (1, 8.0, 2.0), 6.0);
    EXPECT_DOUBLE_EQ (ClipDragMath::endLimit (1, 4.0, 4.0), 0.25); // offset at the end: a quarter beat remains
    EXPECT_GE (ClipDragMath::endLimit (0, 4.0, 0.0), 1e9);
    EXPECT_GE (ClipDragMath::endLimit (3, 4.0, 0.0), 1e9);
}
