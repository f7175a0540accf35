#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace glimmerkey::pianoroll
{
/** Counts, for rows told apart by a key, how many things a paint has laid over each column of a
    strip of the roll: what the crowded view's buried notes and the pile budget's stacked-copy
    marks both ask ("is every column this reaches full already?"). Kept between paints, so a
    frame allocates nothing once the rows have grown. */
class ColumnCounts
{
public:
    /** Columns of `columnPx` across `width` pixels from `left`; every row forgotten. */
    void reset (float left, float width, float columnPx);
    /** Every row forgotten, the columns kept. */
    void forgetRows() noexcept;
    /** Rows keyed `firstKey` .. `firstKey + keys - 1` are found from here on by a read of a flat
        table instead of the map: a caller whose keys are pixel rows near the view (the buried
        notes, asked of every note in a view of hundreds of thousands) neither hashes a key nor
        asks the heap for a map's node a row. Other keys still go through the map. */
    void keepDirect (std::uint64_t firstKey, std::size_t keys);

    float left() const noexcept { return from; }
    float columnWidth() const noexcept { return px; }

    /** The columns a span from x0 to x1 covers: those whose middle it reaches, or at least the one
        of its own middle. Ends a hair apart, as a staircase's, fall on the same columns, and a span
        differs from the columns it is counted in by half a column at most at either end. Empty
        when its middle lies outside every column. */
    juce::Range<int> reached (float x0, float x1) const noexcept;

    /** The counts of the row with this key, one byte a column, zero when first asked; null past
        the rows one paint counts (what lies on further rows is drawn). */
    std::uint8_t* row (std::uint64_t key);

private:
    float from = 0.0f, px = 1.0f;
    int columns = 0;
    std::unordered_map<std::uint64_t, std::size_t> rowIndex;
    /** For each key kept direct, its row's place + 1 (0: not counted in this paint). */
    std::vector<std::uint32_t> directPlaces;
    std::uint64_t directFirst = 0;
    std::size_t rowsInUse = 0;
    std::vector<std::uint8_t> counts;
};
} // namespace glimmerkey::pianoroll
