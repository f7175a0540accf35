#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <utility>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct PaintFrame;

/** What the grid consists of, in order: equal-division rows with their labels, the 12-tone rows
    with bar-group shading, octave seams, the scale and interval washes, row lines, bar, beat and
    subdivision lines (with groove and dotted variants); then the dimmed time before the start bar.
    Drawn under the context's clip; work is bounded by the pixels, not by the beats in view (lines
    that fall on one device pixel are drawn once). */
class GridLayers
{
public:
    GridLayers (const RollPaintContext& context, const PaintFrame& frame) : c (context), f (frame) {}

    void paint (juce::Graphics& g) const;
    /** The dimmed time before the start bar, over the grid's height (drawn after `paint`, and not
        kept with its picture: it ends where the note grid does, wherever that lies in the music). */
    void paintDimmedStart (juce::Graphics& g) const;

    /** A fingerprint of everything the grid's look depends on: equal keys draw the same grid. */
    std::uint64_t cacheKey() const;
    /** The same without the view's scroll: equal keys draw the same grid moved by the scroll's
        difference, when the grid is one that only moves with it (`movesWithScroll`). */
    std::uint64_t cacheKeyWithoutScroll() const;
    /** Whether everything the grid draws lies at a fixed place of the music (moves by whole
        pixels with a whole-pixel scroll), but for bands at its left and top edges as wide as
        `fixedEdgeBand` (where lines and shades are cut or left out by where the edge falls).
        False for equal-division grids (their labels stay at the left) and folded rows. */
    bool movesWithScroll() const;
    /** Where the grid draws: right of the keys and below the header, to the roll's edges. */
    juce::Rectangle<int> drawnArea() const;
    /** Device pixels at the grid's left and top edges that are drawn anew while it scrolls. */
    static constexpr int fixedEdgeBand = 4;

    /** The grid opacity's bar-line alpha A(x) and the beat-line alpha B(m, x). */
    static float barAlpha (float opacity) noexcept;
    static float beatAlpha (float pixelsPerBeat, float opacity) noexcept;

private:
    void paintEdoRows (juce::Graphics& g) const;
    void paintRows (juce::Graphics& g) const;
    void paintVerticalLines (juce::Graphics& g) const;
    void paintDottedAndGroove (juce::Graphics& g) const;
    float groovedX (double beat) const;
    /** The whole beats drawn: from the one at the left edge to one past the right edge, never
        past the timeline's end. */
    std::pair<double, double> beatRange() const;

    const RollPaintContext& c;
    const PaintFrame& f;
};
} // namespace glimmerkey::pianoroll
