/*
 * Converts between pitches and rows with two arrays that assign fills together: one lists the
 * shown pitches from the top down, the other holds a row position for each of the 128 pitches.
 * Fractional input is interpolated between neighbours, and input beyond the ends continues at one
 * semitone per row.
 */
#include "pianoroll/core/FoldedRows.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
FoldedRows::FoldedRows() noexcept
{
    for (int p = 0; p < numPitches; ++p)
        table[(size_t) p] = 127.0 - p;
}

void FoldedRows::assign (const RowMask& keep) noexcept
{
    count = 0;
    for (int p = numPitches - 1; p >= 0; --p)
        if (keep.test (p))
            rows[(size_t) count++] = (std::int16_t) p;

    // An empty mask means no folding, so the table returns to the straight line.
    if (count == 0)
    {
        for (int p = 0; p < numPitches; ++p)
            table[(size_t) p] = 127.0 - p;
        return;
    }

    const int top = rows[0];
    const int bottom = rows[(size_t) count - 1];
    // It only moves forward as p falls, so one pass serves all pitches.
    int m = 0; // index of the first row at or below p
    for (int p = numPitches - 1; p >= 0; --p)
    {
        double position;
        if (p > top)
            position = top - p;
        else if (p < bottom)
            position = (count - 1) + (bottom - p);
        else
        {
            while (rows[(size_t) m] > p)
                ++m;
            if (rows[(size_t) m] == p)
                position = m;
            else
            {
                // Here p lies below the top row, so m is at least 1. With rows 67 and 64 at the
                // top, pitch 66 lands at 0 + 1/3.
                const int above = rows[(size_t) m - 1];
                position = (m - 1) + (double) (above - p) / (double) (above - rows[(size_t) m]);
            }
        }
        table[(size_t) p] = position;
    }
}

FoldedRows FoldedRows::forScale (std::uint16_t scaleMask, int root, const RowMask& rowsInUse) noexcept
{
    RowMask keep = rowsInUse;
    // The second modulo brings negative roots into range: -1 becomes 11.
    const int r = ((root % 12) + 12) % 12;
    for (int p = 0; p < numPitches; ++p)
        if ((scaleMask >> (((p % 12) - r + 12) % 12)) & 1u)
            keep.set (p);
    FoldedRows folded;
    folded.assign (keep);
    return folded;
}

double FoldedRows::pitchToRowPosition (double p) const noexcept
{
    if (! std::isfinite (p))
        return 0.0;
    if (p <= 0.0)
        return table[0] - p;
    // Leaves k at 126 or less, so reading entry k + 1 stays in the table.
    if (p >= 127.0)
        return table[127] - (p - 127.0);
    const int k = (int) p;
    const double f = p - k;
    return table[(size_t) k] + (table[(size_t) k + 1] - table[(size_t) k]) * f;
}

double FoldedRows::rowPositionToPitch (double r) const noexcept
{
    if (count == 0)
        return 127.0 - r;
    if (! std::isfinite (r))
        return rows[0];
    if (r <= 0.0)
        return rows[0] - r;
    const int last = count - 1;
    // With a single row, this test and the one before catch every value, so the row after it is
    // never read.
    if (r >= last)
        return rows[(size_t) last] - (r - last);
    const int k = (int) r;
    return rows[(size_t) k] - (rows[(size_t) k] - rows[(size_t) k + 1]) * (r - k);
}

int FoldedRows::pitchAtRow (int index) const noexcept
{
    if (! isActive())
        return 127 - index;
    if (index < 0)
        return rows[0] - index;
    // With 5 rows ending at pitch 60, index 5 gives 59 and index 6 gives 58.
    if (index >= count)
        return rows[(size_t) count - 1] + count - index - 1;
    return rows[(size_t) index];
}

// The table follows from the rows, so comparing the rows is enough.
bool FoldedRows::operator== (const FoldedRows& other) const noexcept
{
    if (count != other.count)
        return false;
    for (int i = 0; i < count; ++i)
        if (rows[(size_t) i] != other.rows[(size_t) i])
            return false;
    return true;
}
} // namespace glimmerkey::pianoroll
