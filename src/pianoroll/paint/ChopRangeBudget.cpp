#include "pianoroll/paint/ChopRangeBudget.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
/** A pixel index for a coordinate, held where an int reaches (a curve bent far off the view
    gives coordinates far outside it, which only have room). */
int pixelFloor (float v) noexcept
{
    return (int) std::floor (juce::jlimit (-1.0e7f, 1.0e7f, v));
}
int pixelCeil (float v) noexcept
{
    return (int) std::ceil (juce::jlimit (-1.0e7f, 1.0e7f, v));
}
} // namespace

ChopRangeBudget::ChopRangeBudget (std::vector<std::uint8_t>& cells, juce::Rectangle<float> over) : counts (cells)
{
    if (over.isEmpty() || ! over.isFinite())
        return;
    left = pixelFloor (over.getX());
    top = pixelFloor (over.getY());
    columns = pixelCeil (over.getRight()) - left;
    rows = pixelCeil (over.getBottom()) - top;
    // A clip bigger than any window (a hostile size) counts nothing rather than take gigabytes.
    if ((std::int64_t) columns * rows > 16 * 1024 * 1024)
        columns = rows = 0;
    counts.assign ((std::size_t) columns * (std::size_t) rows, 0);
}

bool ChopRangeBudget::take (juce::Rectangle<float> box) noexcept
{
    if (! box.isFinite())
        return true;
    const float x0 = box.getX(), y0 = box.getY();
    const float x1 = std::max (box.getRight(), x0 + 1.0f), y1 = std::max (box.getBottom(), y0 + 1.0f);
    return takeCells (pixelFloor (x0), pixelCeil (x1), pixelFloor (y0), pixelCeil (y1));
}

bool ChopRangeBudget::takeLine (juce::Point<float> a, juce::Point<float> b) noexcept
{
    if (! (std::isfinite (a.x) && std::isfinite (a.y) && std::isfinite (b.x) && std::isfinite (b.y)))
        return true;
    if (b.x < a.x)
        std::swap (a, b);
    const float dx = b.x - a.x;
    // Column by column, the rows the line crosses there (half a pixel either side of its middle).
    int first = pixelFloor (a.x), last = std::max (first + 1, pixelCeil (b.x));
    // Columns outside the counted area have room; only those inside are walked.
    bool room = first < left || last > left + columns;
    first = std::max (first, left);
    last = std::min (last, left + columns);
    for (int x = first; x < last; ++x)
    {
        const float xa = std::max (a.x, (float) x), xb = std::min (b.x, (float) (x + 1));
        const float ya = dx > 0.0f ? a.y + (b.y - a.y) * (xa - a.x) / dx : a.y;
        const float yb = dx > 0.0f ? a.y + (b.y - a.y) * (xb - a.x) / dx : b.y;
        const float lo = std::min (ya, yb) - 0.5f, hi = std::max (ya, yb) + 0.5f;
        room = takeCells (x, x + 1, pixelFloor (lo), pixelCeil (hi)) || room;
    }
    return room;
}

bool ChopRangeBudget::takeCells (int x0, int x1, int y0, int y1) noexcept
{
    // Cells outside the counted area are unknown: they have room.
    bool room = x0 < left || x1 > left + columns || y0 < top || y1 > top + rows;
    x0 = std::max (x0, left) - left;
    x1 = std::min (x1, left + columns) - left;
    y0 = std::max (y0, top) - top;
    y1 = std::min (y1, top + rows) - top;
    for (int y = y0; y < y1; ++y)
    {
        auto* row = counts.data() + (std::size_t) y * (std::size_t) columns;
        for (int x = x0; x < x1; ++x)
            if (row[x] < perPixel)
            {
                ++row[x];
                room = true;
            }
    }
    return room;
}
} // namespace glimmerkey::pianoroll
