/*
 * Paints one unbent note as a stack of mostly translucent fills: shadows first, then a selected
 * note's halo, the body, the tint and last the shading. draw settles the outline and the fill, and
 * drawShading lays a frame or side lines and then the bands over it, with shapes from bandPath.
 * The paths are buffers in the shared RollPaintMemory, so one may be refilled only when nothing
 * later needs it: the body stays in memory.path until the tint is done, while shadowPath and
 * bandPath are overwritten repeatedly.
 */
#include "pianoroll/paint/FlatNoteBody.h"

#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/paint/RollPaintMemory.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
void fillRounded (juce::Graphics& g, juce::Path& scratch, juce::Rectangle<float> r, float corner)
{
    // The scratch path keeps its last shape between calls; without the clear, earlier rectangles
    // would be filled again.
    scratch.clear();
    scratch.addRoundedRectangle (r, corner);
    g.fillPath (scratch);
}
} // namespace

void FlatNoteBody::draw (juce::Graphics& g, juce::Rectangle<float> B, bool selected, bool joinedLeft, bool joinedRight,
                         float rowH) const
{
    const float a = fill.alpha;
    auto& path = memory.shadowPath;
    if (! selected)
    {
        g.setColour (at (juce::Colours::black, a * 0.18f));
        fillRounded (g, path, B.translated (2.5f, 2.5f), 3.0f);
        g.setColour (at (juce::Colours::black, a * 0.08f));
        fillRounded (g, path, B.translated (4.0f, 4.0f), 3.0f);
    }

    auto H = B;
    if (selected)
    {
        // The halo reaches 2 px beyond the body, except on a side where a note of the same pitch
        // touches: there it ends flush, so that two translucent halos do not overlap.
        H = juce::Rectangle<float>::leftTopRightBottom (B.getX() - (joinedLeft ? 0.0f : 2.0f), B.getY() - 2.0f,
                                                        B.getRight() + (joinedRight ? 0.0f : 2.0f), B.getBottom() + 2.0f);
        // The halo's shadow shows only right of it and under it, so touching notes of one pitch
        // read as one line.
        const auto outer = H.getSmallestIntegerContainer();
        const auto shadows = [&] {
            g.setColour (at (juce::Colours::black, a * 0.18f));
            fillRounded (g, path, H.translated (2.5f, 2.5f), 3.0f);
            g.setColour (at (juce::Colours::black, a * 0.08f));
            fillRounded (g, path, H.translated (4.0f, 4.0f), 3.0f);
        };
        if (! joinedRight)
        {
            juce::Graphics::ScopedSaveState save (g);
            // The largest shadow offset is 4 px, so an 8 px strip holds all that sticks out. This
            // strip also takes the lower right corner; the one below spans only the halo's width,
            // so the corner is not darkened twice.
            g.reduceClipRegion (juce::Rectangle<int> (outer.getRight(), outer.getY(), 8, outer.getHeight() + 8));
            shadows();
        }
        {
            juce::Graphics::ScopedSaveState save (g);
            g.reduceClipRegion (juce::Rectangle<int> (outer.getX(), outer.getBottom(), outer.getWidth(), 8));
            shadows();
        }
    }

    auto& body = memory.path;
    body.clear();
    body.addRoundedRectangle (B, 3.0f);
    if (selected)
    {
        const auto sel = fill.selectionColour();
        g.setColour (at (sel, a * 0.3f));
        fillRounded (g, path, H, 4.0f);
        if (fill.hasExpressionGradient())
            g.setGradientFill (fill.expressionGradient (B));
        else
            g.setColour (at (sel, a));
        g.fillPath (body);
    }
    else
    {
        fill.setUnselectedFill (g, B, B.getY(), B.getBottom());
        g.fillPath (body);
    }
    fill.tintShape (g, body);
    drawShading (g, B, rowH);
}

bool FlatNoteBody::bandPath (juce::Path& p, juce::Rectangle<float> B, float r, float amount, bool upper) const
{
    // Returns false, with the path empty, when the band would be too thin to see, so callers fill
    // only on true. A body with straight sides gets a rounded piece of height r + d: height 20, r
    // 3 and amount 4 give 7 px.
    p.clear();
    if (B.getHeight() - 2.0f * r >= 0.5f)
    {
        const float d = juce::jmin (B.getHeight() - 2.0f * r, amount);
        if (d < 0.5f)
            return false;
        const float h = r + d;
        p.addRoundedRectangle (upper ? B.withHeight (h) : B.withTop (B.getBottom() - h), r);
        return true;
    }
    // A body that is nearly all corner gets a plain strip, at most 34% of its height and inset by
    // r at both ends to stay clear of the rounding: height 6 and amount 4 give 2.04 px.
    const float c = juce::jmin (B.getHeight() * 0.34f, amount);
    if (c < 0.3f || B.getWidth() - 2.0f * r < 1.0f)
        return false;
    p.addRectangle (B.getX() + r, upper ? B.getY() : B.getBottom() - c, B.getWidth() - 2.0f * r, c);
    return true;
}

void FlatNoteBody::drawShading (juce::Graphics& g, juce::Rectangle<float> B, float rowH) const
{
    const auto& f = fill.frame;
    const float a = fill.alpha;
    const float r = juce::jmin (3.0f, B.getWidth() * 0.5f, B.getHeight() * 0.5f);
    // Written as a negated test so that a NaN size also leaves here.
    if (! (r >= 0.75f && B.getWidth() > 2.0f))
        return;
    const bool light = f.lightTheme;
    const int style = f.noteShading;
    auto& p = memory.bandPath;

    if (style == 2)
    {
        p.clear();
        p.addRoundedRectangle (B, r);
        p.addRoundedRectangle (B.reduced (1.0f), juce::jmax (0.5f, r - 1.0f));
        // With even-odd filling the inner rectangle cuts a hole in the outer one, which leaves a 1
        // px frame. The rule has to be put back afterwards, since clear() does not reset it and
        // the bands reuse this path.
        p.setUsingNonZeroWinding (false);
        g.setColour (at (juce::Colours::black, a * (light ? 0.12f : 0.28f)));
        g.fillPath (p);
        p.setUsingNonZeroWinding (true);
    }
    else if (B.getWidth() > 4.0f)
    {
        float y1 = B.getY() + r, y2 = B.getBottom() - r;
        if (y2 - y1 < 2.0f)
        {
            // With hardly any straight side left, the lines run on into the corners, up to where
            // the arc crosses the middle of the 1 px line. For r = 3, s is about 1.66, so the line
            // starts 1.34 px below the top.
            const float s = std::sqrt (juce::jmax (0.0f, r * r - (r - 0.5f) * (r - 0.5f)));
            y1 = B.getY() + (r - s);
            y2 = B.getBottom() - (r - s);
        }
        if (y2 > y1)
        {
            g.setColour (at (juce::Colours::black, a * (light ? 0.14f : 0.34f)));
            g.fillRect (juce::Rectangle<float> (B.getX(), y1, 1.0f, y2 - y1));
            g.fillRect (juce::Rectangle<float> (B.getRight() - 1.0f, y1, 1.0f, y2 - y1));
        }
    }

    // The frame and side lines above do not depend on the depth; only the bands below do.
    const float depth = f.shadingDepth;
    if (! (depth >= 0.01f))
        return;
    const float Tn = minStrokeWidth (rowH, f.noteThickness);
    const auto band = [&] (float amount, bool upper, juce::Colour colour) {
        if (bandPath (p, B, r, amount, upper))
        {
            g.setColour (colour);
            g.fillPath (p);
        }
    };
    if (style == 1 || style == 2)
    {
        band (Tn * 0.42f * depth, true, at (juce::Colours::white, a * 0.2f));
        band (Tn * 0.3f * depth, false, at (juce::Colours::black, a * (light ? 0.14f : 0.22f)));
        // Both edge bands are gathered in a second buffer, because each bandPath call empties p.
        // One fill of the pair also keeps the overlap on a low body from being lightened twice.
        auto& both = memory.shadowPath;
        both.clear();
        if (bandPath (p, B, r, 1.0f, true))
            both.addPath (p);
        if (bandPath (p, B, r, 1.0f, false))
            both.addPath (p);
        g.setColour (at (juce::Colours::white, a * 0.1f));
        g.fillPath (both);
    }
    else if (style == 3)
    {
        const float up = Tn * 0.6f * depth;
        if (bandPath (p, B, r, up, true))
        {
            // The gradient runs out at up + r, the lower edge of a band that the body's height did
            // not shorten, so no edge shows there.
            g.setGradientFill (juce::ColourGradient::vertical (at (juce::Colours::white, a * 0.24f), B.getY(),
                                                               juce::Colours::white.withAlpha (0.0f), B.getY() + up + r));
            g.fillPath (p);
        }
        const float down = Tn * 0.45f * depth;
        if (bandPath (p, B, r, down, false))
        {
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.0f), B.getBottom() - down - r,
                                                               at (juce::Colours::black, a * (light ? 0.16f : 0.26f)), B.getBottom()));
            g.fillPath (p);
        }
    }
    else
    {
        // Below a depth of 1 the bands keep their thickness and fade; above 1 they keep their
        // opacity and thicken. Depth 0.5 gives a 1 px highlight at half strength, depth 2 a 2 px
        // one at full strength.
        const float k = juce::jmin (1.0f, depth);
        band (juce::jmax (1.0f, depth), true, at (juce::Colours::white, a * 0.3f * k));
        band (1.5f * juce::jmax (1.0f, depth), false, at (juce::Colours::black, a * (light ? 0.16f : 0.28f) * k));
    }
}
} // namespace glimmerkey::pianoroll
