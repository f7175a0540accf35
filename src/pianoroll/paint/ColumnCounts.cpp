/*
 * Stores the rows back to back in one byte array, in order of first use, and finds a row's place
 * by its key. The column count is the stride between rows, so reset forgets them all when it
 * changes. A pointer from row holds only until a later call grows the array.
 */
#include "pianoroll/paint/ColumnCounts.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
/** Rows counted at most in one paint. */
constexpr std::size_t maxRows = 4096;
} // namespace

void ColumnCounts::reset (float left, float width, float columnPx)
{
    from = left;
    px = columnPx;
    columns = juce::jmax (1, (int) std::ceil (width / columnPx));
    forgetRows();
}

void ColumnCounts::forgetRows() noexcept
{
    // The counts keep their old bytes; row clears each place as it hands it out.
    rowIndex.clear();
    std::fill (directPlaces.begin(), directPlaces.end(), 0u);
    rowsInUse = 0;
}

void ColumnCounts::keepDirect (std::uint64_t firstKey, std::size_t keys)
{
    directFirst = firstKey;
    // Its room kept: a window no larger than one before asks the heap for nothing.
    directPlaces.resize (keys);
    forgetRows();
}

juce::Range<int> ColumnCounts::reached (float x0, float x1) const noexcept
{
    const float a = (x0 - from) / px, b = (x1 - from) / px;
    // With 4 px columns from 0, a span of 1 to 7 reaches columns 0 and 1, whose middles are 2 and
    // 6. A span of 3 to 5 reaches no middle and falls to column 1 below.
    int first = juce::jlimit (0, columns, (int) std::floor (a + 0.5f));
    int end = juce::jlimit (0, columns, (int) std::floor (b + 0.5f));
    if (first >= end)
    {
        const float middle = 0.5f * (a + b);
        if (! (middle >= 0.0f && middle < (float) columns))
            return {};
        first = (int) middle;
        end = first + 1;
    }
    return { first, end };
}

std::uint8_t* ColumnCounts::row (std::uint64_t key)
{
    // (Unsigned, so a key below the window wraps past its end.)
    const std::uint64_t direct = key - directFirst;
    std::uint32_t* place = nullptr;
    if (direct < directPlaces.size())
    {
        place = &directPlaces[(std::size_t) direct];
        if (*place != 0)
            return counts.data() + (std::size_t) (*place - 1) * (std::size_t) columns;
    }
    else if (const auto found = rowIndex.find (key); found != rowIndex.end())
        return counts.data() + found->second * (std::size_t) columns;
    // Tested after both lookups, so rows already counted are still found once the limit is
    // reached.
    if (rowsInUse >= maxRows)
        return nullptr;
    const std::size_t index = rowsInUse++;
    if (counts.size() < (index + 1) * (std::size_t) columns)
        counts.resize ((index + 1) * (std::size_t) columns);
    std::fill_n (counts.data() + index * (std::size_t) columns, columns, (std::uint8_t) 0);
    if (place != nullptr)
        *place = (std::uint32_t) index + 1;
    else
        rowIndex.emplace (key, index);
    return counts.data() + index * (std::size_t) columns;
}
} // namespace glimmerkey::pianoroll
