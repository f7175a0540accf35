#pragma once

#include "pianoroll/lanes/ColumnRoom.h"
#include "pianoroll/lanes/LineEnvelope.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>
#include <vector>

namespace glimmerkey::pianoroll
{
/** A note curve lane over a crowd of selected curves, composed one pixel column at a time. Each
    curve drawn on its own fills its area (an edge table as tall as the area) and strokes its line,
    and a zoomed-out whole selection has thousands of them over every frame: seconds a frame. All
    of them share one colour and a few alphas, so a pixel under a stack of them only shows how many
    areas, lines, underlays and edges lie over it; the columns count those and make the lane's
    picture from the counts in one pass, at what the lane's pixels cost. A column stacks a bounded
    number of curves (and of underlays): past that its pixels no longer change but at the top and
    bottom of its values, so the curves it has no room for are kept only as the range of values
    they take over it, which it shows as one more line and area, and a frame over curves each
    across hundreds of columns costs what the columns hold, not what the curves' widths add up
    to. Kept by the lanes folder:
    its counts are only grown, and its picture is made again only when the lane's size changes (a
    frame of the panel opening or a resize). Message thread only. */
class CurveCrowdColumns
{
public:
    /** The four layers a curve draws, in the alphas it draws them with (0..1). */
    struct Alphas
    {
        float area, line, underlay, edge;
    };

    /** Past this many curves (or underlays) over a column it stacks no more: 128 faint areas
        over a pixel leave under 1 % of what was beneath them, and the lines saturate far sooner. */
    static constexpr int curvesPerColumn = 128;

    /** Forgets every curve, for a lane whose pixels span `lane`. */
    void reset (juce::Rectangle<int> lane);

    /** The first column at or right of `x` (lane coordinates) with room for one more curve, or
        the lane's right edge; columns without room are stepped over at once, so a curve walking
        a crowd visits only the columns it is stacked in. */
    int nextColumnWithRoom (int x) noexcept { return rooms (curveRoom, x); }
    /** The same for underlays. */
    int nextUnderlayColumnWithRoom (int x) noexcept { return rooms (underlayRoom, x); }
    /** A straight stretch of a curve from (xa, ya) to (xb, yb) in the lane's coordinates (xa <=
        xb), in the range of values of the columns it crosses: for a curve that some column had
        no room for. */
    void addToRange (float xa, float ya, float xb, float yb) noexcept;
    /** A curve over columns `from` to `to` (lane coordinates, `to` excluded), stacked or not: the
        columns count how many curves cross them, to shade their range by those it had no room
        for. */
    void addCrossing (int from, int to) noexcept;

    /** A curve across pixel column `x` from `ya` at its left edge to `yb` at its right (in the
        lane's coordinates): its area from there down to the lane's bottom, and its line, as thick
        as the lane's 1.5 px stroke across the slope it runs at. Nothing where the column has no
        room left. */
    void addCurve (int x, float ya, float yb);
    /** A dashed underlay across column `x`, as thick as its 1 px stroke (drawn solid: in a crowd
        its gaps are covered by the others'). Nothing where the column has no room left. */
    void addUnderlay (int x, float ya, float yb);
    /** A note's start or end line, the lane's height, at column `x`. */
    void addEdge (int x);

    /** The lane's picture (premultiplied, to be drawn over the lane) of every curve added since
        the reset, each layer of `colour` stacked as many times as it was added over a pixel, its
        shades as the renderer stacks them over `under`; transparent where nothing was. A column
        that ran out of room shows the curves it had no room for over its range of values, from
        the highest to the lowest they take there: their lines spread evenly over it and their
        areas starting evenly down it (as many layers as there were curves, at least one). */
    const juce::Image& compose (juce::Colour colour, Alphas alphas, juce::Colour under);

    juce::Rectangle<int> area() const noexcept { return lane; }
    /** The columns' additions (curves' and underlays' stretches across one column, stacked or
        refused) since the reset: a frame's work over the crowd. */
    std::size_t columnsAdded() const noexcept { return added; }

private:
    int rooms (ColumnRoom& room, int x) noexcept;
    /** Each full column's range of values, as one more line and area in the steps. */
    void addRanges() noexcept;
    /** Adds `count` at rows [from, to) of column `column` to `steps`, a table of rows' changes. */
    void addRun (std::vector<int>& steps, int column, int from, int to, int count = 1) noexcept;
    void addLine (std::vector<int>& steps, int x, float ya, float yb, float halfThickness) noexcept;

    juce::Rectangle<int> lane;
    /** Row by row (one more row than the lane, for a run that ends at its bottom), for each column
        the change in the count of areas, lines and underlays over it from the row above. */
    std::vector<int> areaSteps, lineSteps, underlaySteps;
    std::vector<int> edges;
    ColumnRoom curveRoom, underlayRoom;
    /** The range of the curves added to it: the highest (smallest y) of their long stretches at
        each column edge, the lowest (as negated y), and the highest and lowest of their short
        stretches and of their long ones' ends inside each column. */
    LineEnvelope highest, lowest;
    std::vector<float> highestEnd, lowestEnd;
    /** A stretch across no more columns than this goes into them one by one. */
    static constexpr int shortStretch = 16;
    /** Changes, column to column, of how many curves cross a column (one more than the lane). */
    std::vector<int> crossingSteps;
    /** The running counts of one row while composing. */
    std::vector<int> areas, lines, underlays;
    juce::Image picture;
    std::size_t added = 0;

    /** Past this many layers of one kind over a pixel, no 8-bit pixel changes any more. */
    static constexpr int stackLimit = 256;
    /** What `count` layers of one kind stacked over a pixel leave of what was under them (`left`)
        and add to it (premultiplied, 0..255 a channel), for each count up to the limit. */
    struct StackTable
    {
        std::array<float, stackLimit + 1> left {};
        std::array<std::array<float, 3>, stackLimit + 1> added {};
        void fill (juce::Colour layer, juce::Colour under) noexcept;
    };
    StackTable areaStack, lineStack, underlayStack, edgeStack;
};
} // namespace glimmerkey::pianoroll
