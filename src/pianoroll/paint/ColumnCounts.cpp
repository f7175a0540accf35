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
    rowIndex.clear();
}

juce::Range<int> ColumnCounts::reached (float x0, float x1) const noexcept
{
    const float a = (x0 - from) / px, b = (x1 - from) / px;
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
    const auto found = rowIndex.find (key);
    if (found != rowIndex.end())
        return counts.data() + found->second * (std::size_t) columns;
    if (rowIndex.size() >= maxRows)
        return nullptr;
    const std::size_t index = rowIndex.size();
    if (counts.size() < (index + 1) * (std::size_t) columns)
        counts.resize ((index + 1) * (std::size_t) columns);
    std::fill_n (counts.data() + index * (std::size_t) columns, columns, (std::uint8_t) 0);
    rowIndex.emplace (key, index);
    return counts.data() + index * (std::size_t) columns;
}
} // namespace glimmerkey::pianoroll
