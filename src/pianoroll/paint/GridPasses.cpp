/*
 * Draws the roll's grid through an image cache, and the dark margins that show where the view runs
 * past the playable pitches or before beat 0. wholePixelScroll turns the scroll into whole device
 * pixels; drawGrid snaps its geometry with it and tells the cache the same offset. What outlives a
 * call sits in RollPaintMemory, which drawGrid starts for the frame before reading it.
 * drawScrollApron keeps nothing and works from the unsnapped geometry. Both passes return the
 * rectangle they drew in, empty when there is no grid.
 */
#include "pianoroll/paint/GridPasses.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/GridLayers.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
WholePixelScroll wholePixelScroll (const RollGeometry& geo, double s)
{
    WholePixelScroll out { geo, {}, false };
    const double sx = (double) geo.scrollBeats() * geo.pixelsPerBeat() * s, sy = (double) geo.scrollRows() * geo.rowHeight() * s;
    // Negated so that NaN fails the test too. The 1.0e9 limit keeps both values within int for the
    // casts below.
    if (! (std::isfinite (sx) && std::isfinite (sy) && std::abs (sx) < 1.0e9 && std::abs (sy) < 1.0e9))
        return out;
    const double wx = std::round (sx), wy = std::round (sy);
    out.geometry = geo.withScroll ((float) (wx / (s * geo.pixelsPerBeat())), (float) (wy / (s * geo.rowHeight())));
    out.pixels = { (int) wx, (int) wy };
    out.whole = true;
    return out;
}

juce::Rectangle<int> drawGrid (const RollPaintContext& c, RollPaintMemory& memory)
{
    // Comes before the early return, so the frame's memory is started even when there is no grid.
    memory.beginFrame (c);
    const auto& geo = c.geometry;
    if (! geo.hasGrid())
        return {};
    // A grid that moves with the music is drawn at the view's scroll rounded to whole device
    // pixels (its lines and row edges fall on whole pixels anyway): a view the follow camera, the
    // playhead or a smooth wheel moves by part of a pixel keeps its grid's picture, which moves by
    // the whole pixels and draws only what a move uncovered.
    GridImageCache::Scrolling scrolling;
    RollGeometry snapped;
    bool isSnapped = false;
    // These layers use the unrounded view just to ask whether the grid moves; they are built again
    // below, once the context to draw with is settled.
    if (GridLayers (c, memory.frame).movesWithScroll())
    {
        const auto rounded = wholePixelScroll (geo, physicalScaleOf (c.g));
        scrolling.whole = isSnapped = rounded.whole;
        snapped = rounded.geometry;
        scrolling.scroll = rounded.pixels;
    }
    const auto context = isSnapped ? c.withGeometry (snapped) : c;
    const GridLayers layers (context, memory.frame);
    if (layers.movesWithScroll())
    {
        scrolling.key = layers.cacheKeyWithoutScroll();
        scrolling.area = layers.drawnArea();
        scrolling.fixedLeft = scrolling.fixedTop = GridLayers::fixedEdgeBand;
    }
    memory.lastGridOutcome = memory.grid.draw (c.g, layers.cacheKey(), { geo.width(), geo.height() },
                                               physicalScaleOf (c.g), c.preferences.useSoftwareRenderer,
                                               c.themes.background(),
                                               [&layers] (juce::Graphics& g) { layers.paint (g); }, scrolling);
    // Painted straight onto the target after the cached picture, so it is not part of what the
    // cache keeps.
    layers.paintDimmedStart (c.g);
    return { 0, 0, geo.width(), geo.height() };
}

juce::Rectangle<int> drawScrollApron (const RollPaintContext& c)
{
    const auto& geo = c.geometry;
    if (! geo.hasGrid())
        return {};
    auto& g = c.g;
    const float W = (float) geo.width(), H = (float) geo.height();
    const float K = (float) geo.keyboardWidth(), Hh = (float) geo.headerHeight();
    // Shadow depth is two rows, at most 28: rows 10 high give 20, rows 20 high give 28.
    const float t = juce::jmin (2.0f * geo.rowHeight(), 28.0f);

    const auto B = c.themes.background();
    const auto A = darken (B, 0.7407407f);
    const auto L = B.overlaidWith ((perceivedBrightness (B) >= 0.5f ? juce::Colours::black : juce::Colours::white)
                                       .withAlpha (0.5f))
                       .withAlpha ((juce::uint8) 41);
    const juce::Colour shadow (0x46000000);
    const auto fillShadow = [&] (juce::Rectangle<float> area, juce::Point<float> from, juce::Point<float> to) {
        if (area.isEmpty())
            return;
        g.setGradientFill (juce::ColourGradient (shadow, from, juce::Colours::transparentBlack, to, false));
        g.fillRect (area);
    };

    const auto& expression = c.state.panels.expression;
    // While the expression panel is open or still sliding, the lower margin stops at the note
    // grid's bottom instead of the view's.
    const float D = (expression.open || expression.progress > 0.001f) ? geo.noteGridArea().getBottom() : H;
    const float rowH = geo.rowHeight();
    const float G = geo.noteRowToY (geo.bottomRowPitch()) + rowH;
    const float P = geo.noteRowToY (geo.topRowPitch());
    juce::Rectangle<int> drew;

    if (G < D)
    {
        const juce::Rectangle<float> below (0.0f, G, W, D - G);
        g.setColour (A);
        g.fillRect (below);
        fillShadow ({ 0.0f, G, W, t }, { 0.0f, G }, { 0.0f, G + t });
        g.setColour (L);
        g.fillRect (juce::Rectangle<float> (0.0f, G, W, 1.0f));
        drew = drew.getUnion (below.getSmallestIntegerContainer());
    }

    const float x0 = geo.beatToX (0.0);
    if (x0 > K && juce::jmin (W, x0) - K > 0.0f)
    {
        const juce::Rectangle<float> before (K, Hh, juce::jmin (W, x0) - K, H - Hh);
        // Translucent, so the rows already drawn before beat 0 stay visible. This strip also
        // darkens the lower margin where they overlap, and the upper margin, filled last, covers
        // its top.
        g.setColour (juce::Colour (0x73000000));
        g.fillRect (before);
        // The shadow is cut off at the keyboard, not squeezed: with K = 60, x0 = 70 and t = 28 it
        // is 10 wide, while its gradient still runs back to 42.
        fillShadow ({ juce::jmax (x0 - t, K), Hh, juce::jmin (x0 - K, t), H - Hh }, { x0, 0.0f }, { x0 - t, 0.0f });
        g.setColour (L);
        g.fillRect (juce::Rectangle<float> (x0 - 1.0f, Hh, 1.0f, H - Hh));
        drew = drew.getUnion (before.getSmallestIntegerContainer());
    }

    if (P > Hh)
    {
        const juce::Rectangle<float> above (0.0f, Hh, W, P - Hh);
        g.setColour (A);
        g.fillRect (above);
        fillShadow ({ 0.0f, P - t, W, t }, { 0.0f, P }, { 0.0f, P - t });
        g.setColour (L);
        g.fillRect (juce::Rectangle<float> (0.0f, P - 1.0f, W, 1.0f));
        drew = drew.getUnion (above.getSmallestIntegerContainer());
    }
    return drew;
}
} // namespace glimmerkey::pianoroll
