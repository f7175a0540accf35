#pragma once

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The velocity lane over more notes than it has pixel columns: the stems that land in one pixel
    column with the same velocity and look draw the same line, dot and ring on top of each other,
    and their labels pile up into a smear. The bins let the first stem of each (column, velocity,
    look) through, and the first label of each label-sized cell, so the lane costs what its pixels
    can show rather than what the sketch holds. Kept by the lanes folder and only grown, so a paint
    allocates nothing once it has seen the widest lane. */
class VelocityStemBins
{
public:
    /** Empties the bins for a lane whose stems lie between x `left` and `right` and whose labels'
        tops lie between `top` and `bottom`. */
    void reset (int left, int right, int top, int bottom);

    /** True for the first stem at pixel column `x` of `velocity` in `look` (0..3) since the
        reset; a velocity outside 0..127 or a column outside the lane always passes. */
    bool firstStem (int x, int velocity, int look);
    /** True for the first label whose box starts in the cell of (`left`, `top`) since the reset;
        one outside the lane always passes. */
    bool firstLabel (int left, int top);
    /** True when a stem's line from `top` down to the lane's bottom at pixel column `x` in `look`
        shows: fewer than `linesOver` lines of its look drawn there since the reset reach as high.
        Under that many of its own translucent colour a line changes its pixels by under a level
        or two, and a crowd's column holds a hundred of them, each as tall as its velocity. */
    bool lineShows (int x, float top, int look);

    static constexpr int linesOver = 4;

    static constexpr int labelCellWidth = 30, labelCellHeight = 12;

private:
    static constexpr int looks = 4, velocities = 128, wordsPerColumn = looks * velocities / 64;
    std::vector<std::uint64_t> stems;
    /** For each column and look, the tops of the highest `linesOver` lines drawn, highest first. */
    std::vector<float> lineTops;
    std::vector<std::uint8_t> labels;
    int left = 0, columns = 0, top = 0, cellColumns = 0, cellRows = 0;
};
} // namespace glimmerkey::pianoroll
