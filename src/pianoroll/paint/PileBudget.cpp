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
/** The largest area whose marks are counted (a roll at 4K and twice the UI scale fits). */
constexpr std::int64_t maxMarkPixels = 16 * 1024 * 1024;
/** The smallest side of a place: a mark is left out when a few marks of its look lie within this
    of it, which its own edge would move by no more. */
constexpr float smallestPlacePx = 2.0f;
} // namespace

PileBudget::Places PileBudget::Places::crowded (float markSize, float diamondSize) noexcept
{
    Places places;
    places.markPx = std::isfinite (markSize) ? juce::jlimit (smallestPlacePx, 64.0f, markSize) : smallestPlacePx;
    places.handlePx = std::isfinite (diamondSize) ? juce::jlimit (smallestPlacePx, 64.0f, diamondSize) : smallestPlacePx;
    places.handlesPerPlace = 1;
    return places;
}

void PileBudget::PlaceGrid::reset (juce::Rectangle<float> over, float squareSide)
{
    side = squareSide;
    const auto box = (over / side).getSmallestIntegerContainer();
    area = (std::int64_t) box.getWidth() * box.getHeight() <= maxMarkPixels ? box : juce::Rectangle<int>();
    cleared = false;
}

template <typename Cell>
Cell* PileBudget::PlaceGrid::cellAt (std::vector<Cell>& cells, float x, float y)
{
    if (! std::isfinite (x) || ! std::isfinite (y))
        return nullptr;
    const float fx = std::floor (x / side), fy = std::floor (y / side);
    if (! (std::abs (fx) < 1.0e8f && std::abs (fy) < 1.0e8f))
        return nullptr;
    const int px = (int) fx, py = (int) fy;
    if (! area.contains (px, py))
        return nullptr;
    if (! cleared)
    {
        cells.assign ((std::size_t) area.getWidth() * (std::size_t) area.getHeight(), Cell {});
        cleared = true;
    }
    return &cells[(std::size_t) (py - area.getY()) * (std::size_t) area.getWidth() + (std::size_t) (px - area.getX())];
}

PileBudget::Places PileBudget::Places::apart (float markSize) noexcept
{
    Places places;
    places.selectedMarkPx = std::isfinite (markSize) ? juce::jlimit (smallestPlacePx, 32.0f, markSize * 0.5f) : smallestPlacePx;
    return places;
}

void PileBudget::beginFrame (juce::Rectangle<float> area, Places places)
{
    refusedMarkCount = refusedSpanCount = refusedHandleCount = 0;
    counting = true;
    sides = places;
    markGrid.reset (area, juce::jmax (smallestPlacePx, places.markPx));
    handleGrid.reset (area, juce::jmax (smallestPlacePx, places.handlePx));
    selectedGrid.reset (area, juce::jmax (smallestPlacePx, places.selectedMarkPx));
    spans.reset (area.getX(), area.getWidth(), spanColumnPx);
}

bool PileBudget::takeMark (float x, float y, int look)
{
    if (! counting || look < 0 || look >= markLooks)
        return true;
    auto* cell = markGrid.cellAt (marks, x, y);
    if (cell == nullptr)
        return true;
    const int shift = 4 * look;
    const auto count = (int) ((*cell >> shift) & 0xfu);
    if (count >= perPlace)
    {
        ++refusedMarkCount;
        return false;
    }
    *cell = (std::uint16_t) (*cell + (1 << shift));
    return true;
}

bool PileBudget::takeSelectedMark (float x, float y, bool original)
{
    if (! counting)
        return true;
    auto* cell = selectedGrid.cellAt (selectedMarks, x, y);
    if (cell == nullptr)
        return true;
    const auto bit = (std::uint8_t) (original ? 2 : 1);
    if ((*cell & bit) != 0)
    {
        ++refusedMarkCount;
        return false;
    }
    *cell = (std::uint8_t) (*cell | bit);
    return true;
}

bool PileBudget::takeHandle (float x, float y)
{
    if (! counting)
        return true;
    auto* cell = handleGrid.cellAt (handles, x, y);
    if (cell == nullptr)
        return true;
    if ((int) *cell >= sides.handlesPerPlace)
    {
        ++refusedHandleCount;
        return false;
    }
    ++*cell;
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
