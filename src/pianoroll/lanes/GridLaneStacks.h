#pragma once

#include "pianoroll/lanes/ColumnRoom.h"
#include "pianoroll/paint/PictureBlit.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The in-grid lane's faded curves and baselines over a crowd of notes, counted per pixel of the
    grid instead of filled one rectangle each. A zoomed-out crowd of long bent notes put tens of
    millions of 1 px spans into one frame (seconds of it, and half a gigabyte of rectangles);
    every span and baseline is one colour at one alpha, so a pixel only shows how many of each
    lie over it. A rectangle goes into a table of changes at its four corners, whatever its size,
    and the picture is made from the counts in one pass over the pixels they touch, each pixel
    shaded as that many layers stacked. A column stacks a bounded number of curves: the curves
    it has no room for are kept as their straight pieces, each spread as a fraction of a layer
    over the rows it climbs or falls (as much of a layer as its line covers of them), so a frame
    over notes each across thousands of columns costs what the columns hold, not what the
    notes' widths and rows add up to. Its storage is kept from one frame to the next while the
    grid's size stays. Message thread only. */
class GridLaneStacks
{
public:
    /** Forgets every rectangle, for a grid whose pixels span `area`, each of its columns with
        room for `curvesPerColumn` curves. */
    void reset (juce::Rectangle<int> area, int curvesPerColumn);

    /** One more layer of a note's baseline (or of its curve) over the pixels of `r`, clipped to
        the grid. */
    void addBaseline (juce::Rectangle<int> r) noexcept { add (baselineSteps, r); }
    void addCurve (juce::Rectangle<int> r) noexcept { add (curveSteps, r, layer); }

    /** The first column at or right of `x` (the grid's coordinates) with room for one more curve,
        or the largest int when none has. */
    int nextColumnWithRoom (int x) noexcept;
    /** Takes a place for a curve in column `x`; false when it has none (or lies outside). */
    bool takeColumn (int x) noexcept;
    /** A curve's piece that columns had no room for, its line covering `covered` of the pixels of
        `r`: spread evenly over them, as that share of one layer (a hundredth at least). */
    void addSpreadCurve (juce::Rectangle<int> r, float covered) noexcept;

    /** The rectangles added since the reset: a frame's work over the crowd. */
    std::size_t rectanglesAdded() const noexcept { return added; }

    /** Draws the pixels the rectangles touched, each as `baseline` stacked as many times as
        baselines lie over it and `curve` over that as many times as curves do: a pixel under one
        of them takes the very shade a fill of that rectangle gives it. */
    void draw (juce::Graphics& g, juce::Colour baseline, juce::Colour curve);

private:
    void add (std::vector<std::int32_t>& steps, juce::Rectangle<int> r, std::int32_t weight = 1) noexcept;
    std::size_t at (int x, int y) const noexcept { return (std::size_t) y * (std::size_t) (area.getWidth() + 1) + (std::size_t) x; }
    /** Zeroes the steps' cells under `local` and one row and column past it. */
    void clearSteps (juce::Rectangle<int> local) noexcept;

    /** The curves' steps count in 256ths of a layer, so a spread piece can add less than one. */
    static constexpr std::int32_t layer = 256;
    /** Past this many layers of 12 % or more over a pixel, no 8-bit pixel changes any more. */
    static constexpr int stackLimit = 255;
    /** What `count` layers of a colour leave over a transparent pixel, for each count. */
    struct StackTable
    {
        juce::Colour colour;
        std::array<juce::PixelARGB, stackLimit + 1> pixels {};
        void fill (juce::Colour layer) noexcept;
    };

    juce::Rectangle<int> area;
    /** The pixels (in the grid's own coordinates) the rectangles since the reset cover, and those
        the picture holds from the last draw. */
    juce::Rectangle<int> touched, composed;
    /** For each corner of the grid's pixels (one more row and column than it), the change a
        rectangle starting or ending there makes: a pixel's count is the sum of those above and
        left of it. */
    std::vector<std::int32_t> baselineSteps, curveSteps;
    /** The running sums down each column while composing. */
    std::vector<std::int32_t> baselineColumns, curveColumns;
    ColumnRoom room;
    StackTable baselineStack, curveStack;
    juce::Image picture;
    PictureSpans spans;
    std::size_t added = 0;
};
} // namespace glimmerkey::pianoroll
