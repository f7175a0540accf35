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
    subdivision lines (with groove and dotted variants) and the dimmed time before the start bar.
    Drawn under the context's clip; work is bounded by the pixels, not by the beats in view (lines
    that fall on one device pixel are drawn once). */
class GridLayers
{
public:
    GridLayers (const RollPaintContext& context, const PaintFrame& frame) : c (context), f (frame) {}

    void paint (juce::Graphics& g) const;

    /** A fingerprint of everything the grid's look depends on: equal keys draw the same grid. */
    std::uint64_t cacheKey() const;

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
