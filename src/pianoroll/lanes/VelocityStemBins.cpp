/*
 * Decides, for a crowded lane, which stems, lines and labels still add something, from three flat
 * tables that reset sizes to the lane's pixels. Each query also records what it lets through, so
 * the same question can get a different answer the second time. Whatever falls outside the tables
 * passes unrecorded.
 */
#include "pianoroll/lanes/VelocityStemBins.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimmerkey::pianoroll
{
void VelocityStemBins::reset (int laneLeft, int right, int labelTop, int bottom)
{
    left = laneLeft;
    columns = std::max (0, right - laneLeft + 1);
    top = labelTop;
    // The division drops a part cell, so spare cells cover it: 1000 columns give 33 + 2 cells.
    cellColumns = columns / labelCellWidth + 2;
    cellRows = std::max (0, bottom - labelTop) / labelCellHeight + 2;
    stems.assign ((std::size_t) columns * wordsPerColumn, 0);
    // Infinity marks a free place: any finite top is above it.
    lineTops.assign ((std::size_t) columns * looks * linesOver, std::numeric_limits<float>::infinity());
    labels.assign ((std::size_t) cellColumns * (std::size_t) cellRows, 0);
}

bool VelocityStemBins::firstStem (int x, int velocity, int look)
{
    const int column = x - left;
    if (column < 0 || column >= columns || velocity < 0 || velocity >= velocities || look < 0 || look >= looks)
        return true;
    // Look 2 at velocity 100 is bit 356: word 5 of its column, bit 36.
    const int bit = look * velocities + velocity;
    auto& word = stems[(std::size_t) column * wordsPerColumn + (std::size_t) (bit / 64)];
    const auto mask = std::uint64_t { 1 } << (bit % 64);
    if ((word & mask) != 0)
        return false;
    word |= mask;
    return true;
}

bool VelocityStemBins::firstLabel (int labelLeft, int labelTop)
{
    const int dx = labelLeft - left, dy = labelTop - top;
    if (dx < 0 || dy < 0)
        return true;
    const int cx = dx / labelCellWidth, cy = dy / labelCellHeight;
    if (cx >= cellColumns || cy >= cellRows)
        return true;
    auto& cell = labels[(std::size_t) cy * (std::size_t) cellColumns + (std::size_t) cx];
    if (cell != 0)
        return false;
    cell = 1;
    return true;
}

bool VelocityStemBins::lineShows (int x, float top, int look)
{
    const int column = x - left;
    if (column < 0 || column >= columns || look < 0 || look >= looks || ! std::isfinite (top))
        return true;
    auto* tops = lineTops.data() + ((std::size_t) column * looks + (std::size_t) look) * linesOver;
    // With tops 10, 20, 30, 40 a line at 25 leaves 10, 20, 25, 30; another at 30 is then refused,
    // as a tie doesn't show.
    if (tops[linesOver - 1] <= top)
        return false;
    // Kept highest first: this top goes in its place and the lowest one drops out.
    int at = linesOver - 1;
    while (at > 0 && tops[at - 1] > top)
    {
        tops[at] = tops[at - 1];
        --at;
    }
    tops[at] = top;
    return true;
}
} // namespace glimmerkey::pianoroll
