#include "pianoroll/paint/PileBudget.h"

#include "model/CurveHash.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
/** The width of a stacked-copy mark's columns: a mark is left out only where every column it
    touches is full, so coarser columns only leave out fewer. */
constexpr float spanColumnPx = 4.0f;
/** The side of a point mark's place: a mark is left out when a few marks of its look lie within
    this of it, which its own edge would move by no more. */
constexpr float markCellPx = 2.0f;
/** The largest area whose marks are counted (a roll at 4K and twice the UI scale fits). */
constexpr std::int64_t maxMarkPixels = 16 * 1024 * 1024;
} // namespace

void PileBudget::beginFrame (juce::Rectangle<float> area)
{
    refusedMarkCount = refusedSpanCount = 0;
    const auto box = (area / markCellPx).getSmallestIntegerContainer();
    markArea = (std::int64_t) box.getWidth() * box.getHeight() <= maxMarkPixels ? box : juce::Rectangle<int>();
    marksCleared = false;
    spans.reset (area.getX(), area.getWidth(), spanColumnPx);
}

bool PileBudget::takeMark (float x, float y, int look)
{
    if (! std::isfinite (x) || ! std::isfinite (y) || look < 0 || look >= markLooks)
        return true;
    const int px = (int) std::floor (x / markCellPx), py = (int) std::floor (y / markCellPx);
    if (! markArea.contains (px, py))
        return true;
    if (! marksCleared)
    {
        marks.assign ((std::size_t) markArea.getWidth() * (std::size_t) markArea.getHeight(), 0);
        marksCleared = true;
    }
    auto& cell = marks[(std::size_t) (py - markArea.getY()) * (std::size_t) markArea.getWidth() + (std::size_t) (px - markArea.getX())];
    const int shift = 4 * look;
    const int count = (cell >> shift) & 0xf;
    if (count >= perPlace)
    {
        ++refusedMarkCount;
        return false;
    }
    cell = (std::uint16_t) (cell + (1 << shift));
    return true;
}

bool PileBudget::takeSpan (float rowTop, juce::Range<int> keysReached, float x0, float x1, bool outline)
{
    if (! std::isfinite (rowTop) || ! std::isfinite (x0) || ! std::isfinite (x1) || std::abs (rowTop) > 1.0e6f)
        return true;
    // Marks of one row whose curves reach other keys cover other pixels: they are counted apart.
    model::CurveHash h (true);
    h.mix ((double) std::floor (rowTop));
    h.mix ((double) keysReached.getStart());
    h.mix ((double) keysReached.getEnd());
    h.mix (outline ? 1.0 : 0.0);
    // The columns whose middle it reaches are the ones it covers: a mark left out differs from
    // the ones over it by half a column at most at either end.
    const auto reached = spans.reached (x0, x1);
    if (reached.isEmpty())
        return true;
    const int from = reached.getStart(), to = reached.getEnd();
    auto* counts = spans.row (h.value());
    if (counts == nullptr)
        return true;
    if (std::all_of (counts + from, counts + to, [] (std::uint8_t n) { return n >= perPlace; }))
    {
        ++refusedSpanCount;
        return false;
    }
    for (int i = from; i < to; ++i)
        if (counts[i] < perPlace)
            ++counts[i];
    return true;
}
} // namespace glimmerkey::pianoroll
