/*
 * Counts what each column has taken, up to a limit, and finds the nearest column with room at or
 * after a given one; next[i] == i marks room.
 */
#include "pianoroll/lanes/ColumnRoom.h"

namespace glimmerkey::pianoroll
{
void ColumnRoom::reset (std::size_t columns, int limit)
{
    most = limit;
    counts.assign (columns, 0);
    // The extra last entry stops the search: getting it back means no column is left.
    next.resize (columns + 1);
    for (std::size_t i = 0; i <= columns; ++i)
        next[i] = (int) i;
}

int ColumnRoom::find (int column) noexcept
{
    while (next[(std::size_t) column] != column)
    {
        // Halves the path while walking, so later searches take fewer steps.
        auto& step = next[(std::size_t) column];
        step = next[(std::size_t) step];
        column = step;
    }
    return column;
}

bool ColumnRoom::take (int column) noexcept
{
    auto& count = counts[(std::size_t) column];
    if (count >= most)
        return false;
    if (++count == most)
        next[(std::size_t) column] = column + 1;
    return true;
}
} // namespace glimmerkey::pianoroll
