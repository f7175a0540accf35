#pragma once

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
    picture from the counts in one pass, at what the lane's pixels cost. Kept by the lanes folder:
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

    /** Forgets every curve, for a lane whose pixels span `lane`. */
    void reset (juce::Rectangle<int> lane);

    /** A curve across pixel column `x` from `ya` at its left edge to `yb` at its right (in the
        lane's coordinates): its area from there down to the lane's bottom, and its line, as thick
        as the lane's 1.5 px stroke across the slope it runs at. */
    void addCurve (int x, float ya, float yb);
    /** A dashed underlay across column `x`, as thick as its 1 px stroke (drawn solid: in a crowd
        its gaps are covered by the others'). */
    void addUnderlay (int x, float ya, float yb);
    /** A note's start or end line, the lane's height, at column `x`. */
    void addEdge (int x);

    /** The lane's picture (premultiplied, to be drawn over the lane) of every curve added since
        the reset, each layer of `colour` stacked as many times as it was added over a pixel, its
        shades as the renderer stacks them over `under`; transparent where nothing was. */
    const juce::Image& compose (juce::Colour colour, Alphas alphas, juce::Colour under);

    juce::Rectangle<int> area() const noexcept { return lane; }
    /** The columns' additions (curves' and underlays' stretches across one column) since the
        reset: a frame's work over the crowd. */
    std::size_t columnsAdded() const noexcept { return added; }

private:
    /** Adds one at rows [from, to) of column `column` to `steps`, a table of rows' changes. */
    void addRun (std::vector<int>& steps, int column, int from, int to) noexcept;
    void addLine (std::vector<int>& steps, int x, float ya, float yb, float halfThickness) noexcept;

    juce::Rectangle<int> lane;
    /** Row by row (one more row than the lane, for a run that ends at its bottom), for each column
        the change in the count of areas, lines and underlays over it from the row above. */
    std::vector<int> areaSteps, lineSteps, underlaySteps;
    std::vector<int> edges;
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
