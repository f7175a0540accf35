#pragma once

#include <cstddef>
#include <vector>

namespace glimmerkey::pianoroll
{
/** How many curves each pixel column of a crowded lane stacks, up to a limit, and for each column
    the next one to its right that may still have room (itself while it has room), the steps
    halved on every look-up: a curve walking a crowd steps over the full columns at once and
    visits only those it is stacked in, so a frame's work follows the columns and the limit, not
    the curves' widths. Its storage is kept from one reset to the next. */
class ColumnRoom
{
public:
    /** Every column empty again, each with room for `limit` curves. */
    void reset (std::size_t columns, int limit);

    /** The first column at or right of `column` with room, or the column count. */
    int find (int column) noexcept;
    /** Takes a place in `column`; false when it has none. */
    bool take (int column) noexcept;
    /** How many curves `column` stacks. */
    int held (int column) const noexcept { return counts[(std::size_t) column]; }

private:
    std::vector<int> counts, next;
    int most = 0;
};
} // namespace glimmerkey::pianoroll
