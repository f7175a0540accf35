/*
 * Paints the loop's shades, lines and flags over the note grid from the roll's time state. Two
 * flags steer it: whether the loop is active or ghosted, and whether its end was set by hand. An
 * active loop gets shades and a start flag; after that either the hint flag or the end flag is
 * drawn, never both. Shades come before lines and flags so that they do not darken them, and the
 * ruler range's flags go on last.
 */
#include "pianoroll/paint/LoopMarkerPaint.h"

#include "pianoroll/core/LoopFlags.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/PlaybackCursor.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll::loopmarkerpaint
{
namespace
{
constexpr juce::uint32 outsideShade = 0x50000000;
constexpr juce::uint32 slate = 0xff64748b;
constexpr juce::uint32 amber = 0xfffbbf24;

void drawLoopLine (juce::Graphics& g, float x, float top, float bottom, juce::Colour accent, float alpha)
{
    // Cutting x to a whole number keeps the line on one pixel column at scale 1: 100.7 draws at
    // 100 instead of blurring over two.
    g.setColour (accent.withAlpha (alpha));
    g.fillRect (juce::Rectangle<float> ((float) (int) x, top, 1.0f, bottom - top));
}

} // namespace

void drawLoopFlag (juce::Graphics& g, float x, float top, bool pointsRight, float opacity, bool highlighted,
                   juce::Colour fill, juce::Colour outline, float outlineWidth)
{
    // The sign d mirrors the triangle about x, so the vertical edge stays on the loop boundary
    // whichever way the flag points.
    const float d = pointsRight ? 1.0f : -1.0f;
    juce::Path flag;
    flag.addTriangle (x, top, x + 13.0f * d, top + 7.0f, x, top + 14.0f);

    g.setColour (juce::Colours::black.withAlpha (opacity * 0.35f));
    g.fillPath (flag, juce::AffineTransform::translation (1.0f, 1.5f));
    g.setColour (fill.withAlpha ((highlighted ? 1.0f : 0.9f) * opacity));
    g.fillPath (flag);
    g.setColour (juce::Colours::white.withAlpha (opacity * 0.55f));
    g.drawLine (x, top, x + 13.0f * d, top + 7.0f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (opacity * 0.45f));
    g.drawLine (x + 13.0f * d, top + 7.0f, x, top + 14.0f, 1.0f);
    if (outlineWidth > 0.0f)
    {
        // The outline keeps the alpha it came with; opacity does not touch it, so callers fold any
        // fading into the colour themselves.
        g.setColour (outline);
        g.strokePath (flag, juce::PathStrokeType (outlineWidth));
    }
}

juce::Rectangle<int> drawLoopMarker (const RollPaintContext& c)
{
    const auto& geo = c.geometry;
    if (! geo.hasGrid())
        return {};
    const auto& time = c.state.time;
    auto& g = c.g;
    const auto accent = c.themes.accent();
    const float gridLeft = c.layout.grid.getX();
    const float top = c.layout.grid.getY();
    const float W = (float) geo.width();
    const float H = (float) geo.height();
    const bool looping = ! time.loopMarkersGhosted;
    const bool markersSet = time.loopEndManual;

    const double e = loopflags::markerEnd (time, c.notes);
    const float u = geo.beatToX (e);

    if (looping)
    {
        if (u < W)
        {
            // An end scrolled off to the left would start the shade outside the grid. With
            // gridLeft 60 and u at 20 the shade begins at 60 and covers the whole grid.
            const float left = juce::jmax (gridLeft, u);
            g.setColour (juce::Colour (outsideShade));
            g.fillRect (juce::Rectangle<float> (left, top, W - left, H - top));
        }
        const float xs = geo.beatToX (time.loopStart);
        // A start at beat 0 has nothing before it to shade. The start must also lie at least a
        // pixel before the end, or the two shades would overlap and darken twice.
        if (time.loopStart > 0.001 && xs <= u - 1.0f)
        {
            const float width = juce::jlimit (gridLeft, W, xs) - gridLeft;
            if (width > 0.0f)
            {
                g.setColour (juce::Colour (outsideShade));
                g.fillRect (juce::Rectangle<float> (gridLeft, top, width, H - top));
            }
        }
        // The pixel of slack keeps the flag when rounding puts a start on the grid's left edge
        // slightly outside it.
        if (xs >= gridLeft - 1.0f && xs <= W)
        {
            drawLoopLine (g, xs, top, H, accent, time.draggingLoopStart ? 0.8f : 0.5f);
            drawLoopFlag (g, xs, top, true, 1.0f, time.draggingLoopStart, accent, {}, 0.0f);
        }
    }

    // With no markers and no active loop there is no end to show, so a faint flag stands at a
    // fixed offset from the loop start and brightens on hover.
    if (! markersSet && ! looping)
    {
        const float xh = geo.beatToX (time.loopStart) + loopflags::makeLoopFlagOffset;
        if (xh >= gridLeft && xh <= W)
        {
            const float h = time.loopFlagsHovered ? 1.0f : 0.62f;
            drawLoopFlag (g, xh, top, false, h, false, accent, juce::Colour (slate).withAlpha (h * 0.5f), 1.0f);
        }
    }
    else if (u >= gridLeft && u <= W)
    {
        // A ghosted loop keeps its end marker at a fifth of its strength: the line's alpha falls
        // from 0.5 to 0.1.
        const float dim = looping ? 1.0f : 0.2f;
        drawLoopLine (g, u, top, H, accent, (time.draggingLoopEnd ? 0.8f : 0.5f) * dim);
        // Only the automatic end of an active loop is halved, and only while it is neither dragged
        // nor hovered.
        const float f = (markersSet || ! looping || time.draggingLoopEnd || time.loopFlagsHovered) ? 1.0f : 0.5f;
        juce::Colour outline;
        float outlineWidth = 0.0f;
        if (! looping)
        {
            // The cast picks the 0 to 255 overload of withAlpha, so 89 means about 35 percent; a
            // plain int would be ambiguous with the float overload.
            outline = juce::Colour (slate).withAlpha ((juce::uint8) 89);
            outlineWidth = 1.0f;
        }
        else if (! markersSet)
        {
            // The automatic end of a loop without markers.
            outline = juce::Colours::white.withAlpha (juce::jlimit (0.0f, 1.0f, (time.draggingLoopEnd ? 1.0f : 0.85f) * f));
            outlineWidth = 1.6f;
        }
        drawLoopFlag (g, u, top, false, f * dim, time.draggingLoopEnd, accent, outline, outlineWidth);

        // Being inside this branch, the badge appears only while the end marker is in view. It
        // sits in the ruler, just above the flag.
        if (hostPlaying (c))
        {
            const float rulerHeight = (float) c.state.header.rulerHeight;
            g.setColour (juce::Colour (0xe694a3b8));
            g.setFont (uikit::uiCondensedFontSemiBold (8.0f));
            g.drawText ("HOST", juce::Rectangle<float> ((float) juce::roundToInt (u + 4.0f), top - rulerHeight, 34.0f, rulerHeight),
                        juce::Justification::centredLeft, false);
        }
    }

    if (loopflags::rulerRangeCanLoop (c.state))
    {
        const auto& marks = c.state.marks;
        const float xa = geo.beatToX (marks.selectionStart), xb = geo.beatToX (marks.selectionEnd);
        const auto fill = juce::Colour (amber), outline = juce::Colour (0xe6fbbf24);
        // Each end is tested by itself, so a range scrolled partly out of view still shows the
        // flag that remains visible.
        if (xa >= gridLeft - 1.0f && xa <= W)
            drawLoopFlag (g, xa, top, true, 0.55f, false, fill, outline, 1.2f);
        if (xb >= gridLeft - 1.0f && xb <= W)
            drawLoopFlag (g, xb, top, false, 0.55f, false, fill, outline, 1.2f);
    }
    // The area spans the grid and the ruler above it whichever parts were drawn, rounded outwards
    // to whole pixels.
    return juce::Rectangle<float> (gridLeft, top - (float) c.state.header.rulerHeight, W - gridLeft, H - top + (float) c.state.header.rulerHeight)
        .getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll::loopmarkerpaint
