/*
 * Drawing helpers for the lanes: tab colours, the beat grid, dashed lines, diamonds and cached
 * dots. The grid takes its step from the zoom and colours each line by its place in the bar. A
 * DotStamp renders its dot on first use at a given sub-pixel offset, keeps the image with its row
 * spans, and blends that copy from then on. The cache is filled inside a const draw, so one stamp
 * belongs to one thread at a time.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanePainting.h"
#include "pianoroll/core/RollPaintContext.h"
#include "prefs/ThemeStore.h"

#include <cmath>

namespace glimmerkey::pianoroll::lanepaint
{
juce::Colour curveColour (int tab) noexcept
{
    return juce::Colour (tab == 1 ? 0xfff97316 : tab == 2 ? 0xff8b5cf6 : 0xff22d3ee);
}

void drawTimeGrid (const RollPaintContext& c, juce::Rectangle<float> lane, juce::Colour barColour, float subAlpha)
{
    auto& g = c.g;
    const auto& geo = c.geometry;
    const double p = geo.pixelsPerBeat();
    const double q = c.state.time.beatsPerBar();
    // The step in beats widens as the zoom shrinks: at 80 pixels per beat it is 0.5, or 2/3 with
    // triplets on; below 20 it is a whole bar, or one beat with triplets.
    double d = p >= 120 ? 0.25 : p >= 60 ? 0.5 : p >= 20 ? 1.0 : q;
    if (c.state.grid.triplet)
        d = d <= 0.25 ? 1.0 / 3.0 : d <= 0.5 ? 2.0 / 3.0 : 1.0;
    if (! (d > 0.0) || ! std::isfinite (d))
        return;
    const auto raised = c.themes.surfaceRaised();
    // Rounded down to a multiple of the step, so the lines stay fixed to beat 0 while the view
    // scrolls: a left edge at beat 5.3 with step 0.5 starts at 5.0.
    const double first = std::floor (geo.xToBeat (lane.getX()) / d) * d, last = geo.xToBeat (lane.getRight());
    // A runaway zoom could ask for millions of lines: one per pixel at most.
    const int cap = (int) lane.getWidth() + 2;
    int drawn = 0;
    for (int k = 0; drawn < cap; ++k)
    {
        const double b = first + d * k;
        if (b > last)
            break;
        if (b < 0.0)
            continue;
        const float x = geo.beatToX (b);
        if (x < lane.getX() || x > lane.getRight())
            continue;
        ++drawn;
        // The small addend keeps a bar line that rounding left just short of its beat: with 4
        // beats to the bar, 3.9999999 still counts as bar 1, not as the far end of bar 0.
        if (std::abs (b - std::floor (b / q + 0.000001) * q) < 0.0001)
            g.setColour (barColour);
        else if (std::abs (b - std::round (b)) < 0.001)
            g.setColour (raised.withAlpha (0.3f));
        else
            g.setColour (raised.withAlpha (subAlpha));
        g.fillRect ((float) (int) x, lane.getY(), 1.0f, lane.getHeight());
    }
}

void strokeDashed (juce::Graphics& g, const juce::Path& path, float thickness)
{
    juce::Path dashed;
    const float dashes[] = { 4.0f, 3.0f };
    juce::PathStrokeType (thickness).createDashedStroke (dashed, path, dashes, 2);
    g.fillPath (dashed);
}

void drawDiamond (juce::Graphics& g, juce::Point<float> p, float r, juce::Colour fill, juce::Colour outline)
{
    juce::Path d;
    d.startNewSubPath (p.x, p.y - r);
    d.lineTo (p.x + r, p.y);
    d.lineTo (p.x, p.y + r);
    d.lineTo (p.x - r, p.y);
    d.closeSubPath();
    g.setColour (fill);
    g.fillPath (d);
    g.setColour (outline);
    g.strokePath (d, juce::PathStrokeType (1.0f));
}
DotStamp::DotStamp (float r, juce::Colour f, juce::Colour rg, float w)
    : radius (r), fill (f), ring (rg), ringWidth (w), size ((int) std::ceil (2.0f * (r + w)) + 3)
{
}

void DotStamp::draw (juce::Graphics& g, juce::Point<float> p) const
{
    if (! std::isfinite (p.x) || ! std::isfinite (p.y))
        return;
    const float half = (float) size / 2.0f;
    const float left = p.x - half, top = p.y - half;
    const float ix = std::floor (left), iy = std::floor (top);
    // The fraction of the top-left corner picks one of 4 x 4 images. With size 9 and p.x 10.3,
    // left is 5.8, so ix is 5 and qx 3; the image's centre is 5.375 and the dot lands at 10.375,
    // within an eighth of a pixel.
    const int qx = juce::jlimit (0, 3, (int) ((left - ix) * 4.0f)), qy = juce::jlimit (0, 3, (int) ((top - iy) * 4.0f));
    auto& image = images[(size_t) (qy * 4 + qx)];
    auto& imageSpans = spans[(size_t) (qy * 4 + qx)];
    if (! image.isValid())
    {
        image = juce::Image (juce::Image::ARGB, size, size, true);
        juce::Graphics ig (image);
        const float cx = half + (float) qx * 0.25f + 0.125f, cy = half + (float) qy * 0.25f + 0.125f;
        ig.setColour (fill);
        ig.fillEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
        if (ringWidth > 0.0f)
        {
            ig.setColour (ring);
            ig.drawEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius, ringWidth);
        }
        imageSpans = PictureSpans::of (image);
    }
    // Images are drawn at the context's current opacity: the stamp carries its own alpha.
    g.setOpacity (1.0f);
    // A crowd's lane stamps a dot for each column and velocity it shows, a couple of hundred
    // thousand over a zoomed-out big sketch: JUCE's image draw made and freed an edge table for
    // each of them, most of such a frame. The blend leaves the same pixels.
    if (! blitPictureSpans (g, image, imageSpans, juce::AffineTransform::translation ((float) (int) ix, (float) (int) iy)))
        g.drawImageAt (image, (int) ix, (int) iy);
}
} // namespace glimmerkey::pianoroll::lanepaint
