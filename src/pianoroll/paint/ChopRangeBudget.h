#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** Which pixels of a crowded view's clip its chop ranges cover. The ranges of such a view are
    filled as one shape, where a pixel covered twice shows as once: a range whose pixels are all
    covered already is left out, and the ranges of a frame cost what its pixels do, not what its
    notes (or the copies a paste laid on them) do. The counts live in cells the paint memory
    keeps, so a frame allocates nothing once they have grown. */
class ChopRangeBudget
{
public:
    /** Ranges on a pixel before it counts as covered. */
    static constexpr std::uint8_t perPixel = 1;

    /** Counts over the pixels of `over` (nothing is counted, and every range has room, when that
        is empty or absurdly large). */
    ChopRangeBudget (std::vector<std::uint8_t>& cells, juce::Rectangle<float> over);

    /** Whether a pixel of `box` (a line's reach, a pixel at least) holds fewer than perPixel
        ranges; each of its pixels counts one more. Outside the counted area there is room. */
    bool take (juce::Rectangle<float> box) noexcept;
    /** The same for the line from `a` to `b`, a pixel wide, by the boxes of the pixel columns it
        crosses: a slanted line takes the pixels it covers, not the whole box around it. */
    bool takeLine (juce::Point<float> a, juce::Point<float> b) noexcept;

private:
    bool takeCells (int x0, int x1, int y0, int y1) noexcept;

    std::vector<std::uint8_t>& counts;
    int left = 0, top = 0, columns = 0, rows = 0;
};
} // namespace glimmerkey::pianoroll
