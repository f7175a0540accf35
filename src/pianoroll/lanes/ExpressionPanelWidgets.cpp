/*
 * Paints the tabs, buttons, label box and lane background of the expression panel from the values
 * passed in. The tab and button painters share one scheme: leave on an empty rectangle, work out
 * hover, fill a path with a vertical gradient, stroke its edge and draw the label last so nothing
 * covers it. Hover is tested only for a widget that is not selected or lit. The background painter
 * and the colour lookup beside it take their end colours from the same helper, so a looked-up
 * colour agrees with the painted gradient.
 */
#include "pianoroll/lanes/ExpressionPanelWidgets.h"

#include "pianoroll/paint/PaintColours.h"

#include "prefs/Theme.h"
#include "uikit/UiFonts.h"

#include <cmath>
#include <utility>

namespace glimmerkey::pianoroll::lanewidgets
{
namespace
{
// The right and bottom edges are excluded, so two widgets that touch are never both hovered: one
// spanning x 10 to 40 leaves x = 40 to its neighbour.
bool hovered (juce::Rectangle<float> r, juce::Point<float> p) noexcept
{
    return p.x >= r.getX() && p.x < r.getRight() && p.y >= r.getY() && p.y < r.getBottom();
}

void fillVertical (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> r, juce::Colour top, juce::Colour bottom)
{
    // Both gradient points share one x, which makes it vertical. It runs over r rather than the
    // path's bounds, so a path reaching past r keeps the end colour there.
    g.setGradientFill (juce::ColourGradient (top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom(), false));
    g.fillPath (path);
}

void centredText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r)
{
    g.drawText (text, r.toNearestInt(), juce::Justification::centred, true);
}

/** Rounded top-left and bottom-right corners, the other two cut off diagonally. */
juce::Path cutCornerPath (juce::Rectangle<float> r, float round, float cut)
{
    juce::Path p;
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    // Both sizes are held to half the shorter side so that corners cannot cross: in a 40 by 10 box
    // a cut of 6 becomes 5, while a rounding of 3 stays.
    const float rr = juce::jmin (round, w / 2.0f, h / 2.0f), cc = juce::jmin (cut, w / 2.0f, h / 2.0f);
    p.startNewSubPath (x + rr, y);
    p.lineTo (x + w - cc, y);
    p.lineTo (x + w, y + cc);
    p.lineTo (x + w, y + h - rr);
    p.quadraticTo (x + w, y + h, x + w - rr, y + h);
    p.lineTo (x + cc, y + h);
    p.lineTo (x, y + h - cc);
    p.lineTo (x, y + rr);
    p.quadraticTo (x, y, x + rr, y);
    p.closeSubPath();
    return p;
}
} // namespace

juce::Colour expressionBarColour (juce::Colour laneColour, const prefs::Theme& theme)
{
    // Brightness here is the HSB value, the largest channel, not how light a colour looks. Pure
    // blue scores 1.0 and is replaced; the navy fallback scores 24/255, about 0.09. Whichever
    // branch is taken, the result is at most 0.5.
    if (laneColour.getBrightness() <= 0.5f)
        return laneColour;
    const auto button = theme.buttonBackground();
    return button.getBrightness() < 0.5f ? button : juce::Colour (0xff0a0e18);
}

void drawExpressionLabelBox (juce::Graphics& g, juce::Colour bar, float barTop, float tabsX, float barHeight, float r, bool collapsed)
{
    // Three translucent layers make a soft shadow: they overlap near the box and only the faintest
    // reaches 6 px out. They must be painted before the box, which covers their middle.
    if (collapsed)
    {
        const float spreads[] = { 1.0f, 3.0f, 6.0f };
        const float alphas[] = { 0.1f, 0.06f, 0.035f };
        for (int i = 0; i < 3; ++i)
        {
            const float d = spreads[i];
            juce::Path shadow;
            // The layer grows by d to the left, top and right, but its bottom stays level with the
            // box, so no shadow falls below.
            shadow.addRoundedRectangle (-d, barTop - d, tabsX + 2 * d, barHeight + 1 + d, r + d, r + d, false, true, false, false);
            g.setColour (juce::Colours::black.withAlpha (alphas[i]));
            g.fillPath (shadow);
        }
    }
    const float rx = juce::jmin (tabsX / 2.0f, r), ry = juce::jmin ((barHeight + 1) / 2.0f, r);
    juce::Path box;
    box.startNewSubPath (0.0f, barTop);
    box.lineTo (tabsX - rx, barTop);
    // Control points 0.45 of the radius from the corner bring the curve close to a quarter circle.
    box.cubicTo (tabsX - 0.45f * rx, barTop, tabsX, barTop + 0.45f * ry, tabsX, barTop + ry);
    box.lineTo (tabsX, barTop + barHeight + 1);
    box.lineTo (0.0f, barTop + barHeight + 1);
    box.closeSubPath();
    g.setColour (bar);
    g.fillPath (box);

    // A 1 px stroke is centred on its path, so the half pixel puts it on whole pixels: with tabsX
    // at 80 it covers 79 to 80.
    const float c = tabsX - 0.5f;
    juce::Path rim;
    rim.startNewSubPath (0.0f, barTop + 0.5f);
    rim.lineTo (c - r, barTop + 0.5f);
    rim.cubicTo (c - 0.45f * r, barTop + 0.5f, c, barTop + 0.5f + 0.45f * r, c, barTop + 0.5f + r);
    rim.lineTo (c, barTop + barHeight + (collapsed ? 1.0f : 0.0f));
    // A faint black on a bright bar and a faint white on a dark one keep the rim visible on
    // either.
    g.setColour (juce::Colour (bar.getBrightness() > 0.5f ? 0x1a000000u : 0x1effffffu));
    g.strokePath (rim, juce::PathStrokeType (1.0f));
}

// Left open, the path has no bottom edge, so a stroked outline draws no line between the tab and
// what lies under it. The fill uses the closed form.
juce::Path makeLaneTabPath (juce::Rectangle<float> r, float top, float bottom, bool closed, float s)
{
    const float rad = 3.0f * s;
    const float x = r.getX(), w = r.getWidth();
    juce::Path p;
    p.startNewSubPath (x, bottom);
    p.lineTo (x, top + rad);
    p.quadraticTo (x, top, x + rad, top);
    p.lineTo (x + w - rad, top);
    p.quadraticTo (x + w, top, x + w, top + rad);
    p.lineTo (x + w, bottom);
    if (closed)
        p.closeSubPath();
    return p;
}

void drawLaneTab (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& label, bool selected, juce::Colour colour,
                  float fontSize, juce::Point<float> pointer, float s, float barBottom)
{
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return;
    const bool hover = ! selected && hovered (r, pointer);
    // An unselected tab starts 2 * s lower, which makes the selected one stand taller. Hover is
    // still tested on the full rectangle.
    const float top = selected ? r.getY() : r.getY() + 2.0f * s;
    // The selected tab reaches a full pixel past the bar's bottom and so covers the seam there.
    const float bottom = barBottom + (selected ? 1.0f : 0.5f);
    // Half a pixel comes off each side to keep the stroke inside the tab; a tab narrower than one
    // pixel gets width 0, not a negative one.
    const juce::Rectangle<float> inner (r.getX() + 0.5f, r.getY(), juce::jmax (0.0f, r.getWidth() - 1.0f), juce::jmax (0.0f, r.getHeight()));
    const auto fill = makeLaneTabPath (inner, top, bottom, true, s);
    const auto outline = makeLaneTabPath (inner, top + 0.5f, bottom, false, s);
    const juce::Rectangle<float> span (r.getX(), top, r.getWidth(), bottom - top);
    if (selected)
    {
        fillVertical (g, fill, span, colour.brighter (0.12f), colour.darker (0.12f));
        g.setColour (juce::Colour (0x40ffffff));
        g.fillRoundedRectangle (r.getX() + 5 * s, top + 1, r.getWidth() - 10 * s, s, s);
        g.setColour (colour.darker (0.45f));
        g.strokePath (outline, juce::PathStrokeType (s));
        // White vanishes on the bright tab colours (Velocity's amber, Pan's cyan): dark ink there.
        g.setColour (perceivedBrightness (colour) > 0.6f ? juce::Colour (0xff0b1220) : juce::Colours::white);
    }
    else
    {
        fillVertical (g, fill, span, juce::Colour (hover ? 0xff141c28 : 0xff0b1019), juce::Colour (0xff05080e));
        // The lane's colour is laid thinly over the dark gradient, so an unselected tab still
        // hints at its lane.
        g.setColour (colour.withAlpha (hover ? 0.3f : 0.18f));
        g.fillPath (fill);
        g.setColour (colour.withAlpha (hover ? 0.8f : 0.5f));
        g.strokePath (outline, juce::PathStrokeType (0.8f * s));
        // The cast selects the 0 to 255 overload, as a plain integer would be ambiguous with the
        // float one. 0x59 is 89/255, about 35% opaque.
        g.setColour (colour.withAlpha ((juce::uint8) 0x59));
        g.fillRoundedRectangle (r.getX() + 1, bottom - s, r.getWidth() - 2, s, s);
        g.setColour (juce::Colour (hover ? 0xffd8e0ea : 0xffb4bfcc));
    }
    g.setFont (uikit::uiCondensedFontSemiBold (fontSize));
    centredText (g, label, span);
}

void drawPanelButton (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& label, bool lit, juce::Colour colour,
                      float fontSize, bool dot, juce::Point<float> pointer, float s)
{
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return;
    const bool hover = ! lit && hovered (r, pointer);
    const auto path = cutCornerPath ({ r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (0.0f, r.getWidth() - 1), juce::jmax (0.0f, r.getHeight() - 1) },
                                     3.0f * s, 6.0f * s);
    if (lit)
    {
        fillVertical (g, path, r, colour.darker (0.05f), colour.darker (0.45f));
        g.setColour (juce::Colour (0x2effffff));
        // The highlight starts 4 * s in and, being 10 * s shorter than the button, stops 6 * s
        // before the right edge, about where the cut corner begins.
        g.fillRoundedRectangle (r.getX() + 4 * s, r.getY() + 0.5f, r.getWidth() - 10 * s, s, s);
        g.setColour (colour.darker (0.55f));
        g.strokePath (path, juce::PathStrokeType (0.8f * s));
    }
    else
    {
        fillVertical (g, path, r, juce::Colour (hover ? 0xff141c28 : 0xff0b1019), juce::Colour (0xff05080e));
        g.setColour (juce::Colour (0x15ffffff));
        g.fillRoundedRectangle (r.getX() + 4 * s, r.getY() + 0.5f, r.getWidth() - 10 * s, s, s);
        g.setColour (juce::Colour (hover ? 0xff5b6b82 : 0xff475569));
        g.strokePath (path, juce::PathStrokeType (0.8f * s));
    }
    auto textArea = r;
    if (dot)
    {
        g.setColour (lit ? juce::Colours::white : colour.withAlpha (191.0f / 255.0f));
        // At scale 1 with the button at x 100, the dot spans 108 to 114 and the label area starts
        // at 114, so they never overlap. The label is then centred in what remains, not in the
        // whole button.
        const float cx = r.getX() + 11 * s, cy = r.getCentreY(), rad = 3 * s;
        g.fillEllipse (cx - rad, cy - rad, 2 * rad, 2 * rad);
        textArea = { r.getX() + 14 * s, r.getY(), juce::jmax (0.0f, r.getWidth() - 14 * s), r.getHeight() };
    }
    g.setColour (lit ? juce::Colours::white : juce::Colour (hover ? 0xffd0d8e0 : 0xffb4bfcc));
    g.setFont (uikit::uiCondensedFontSemiBold (fontSize));
    centredText (g, label, textArea);
}

void drawVelocityModeTab (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& label, bool selected, juce::Colour colour,
                          float fontSize, juce::Point<float> pointer, float s)
{
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return;
    // The selected tab ignores the pointer, so its colours come from the lane colour and white
    // alone.
    const bool hover = ! selected && hovered (r, pointer);
    juce::Path path;
    path.addRoundedRectangle (r, 3.0f * s);
    if (selected)
        fillVertical (g, path, r, colour.darker (0.1f), colour.darker (0.4f));
    else
        fillVertical (g, path, r, juce::Colour (hover ? 0xff141c28 : 0xff0b1019), juce::Colour (0xff05080e));
    g.setColour (selected ? colour.darker (0.5f) : juce::Colour (hover ? 0xff5b6b82 : 0xff475569));
    g.strokePath (path, juce::PathStrokeType (0.8f * s));
    g.setColour (selected ? juce::Colours::white : juce::Colour (hover ? 0xffd0d8e0 : 0xffa8b3c2));
    g.setFont (uikit::uiCondensedFontSemiBold (fontSize));
    centredText (g, label, r);
}

namespace
{
/** The lane background's colours at its top and bottom. */
std::pair<juce::Colour, juce::Colour> laneBackgroundEnds (const prefs::Theme& theme)
{
    const bool light = theme.isLight();
    // A laneBg of 0 means the theme sets none. A set colour is used unchanged at the top, whereas
    // the general background is darkened at both ends. Light themes get much gentler steps.
    if (theme.laneBg != 0)
    {
        const juce::Colour lane (theme.laneBg);
        return { lane, lane.darker (light ? 0.05f : 0.3f) };
    }
    const juce::Colour bg (theme.background);
    return { bg.darker (light ? 0.02f : 0.1f), bg.darker (light ? 0.08f : 0.38f) };
}
} // namespace

juce::Colour laneBackgroundAt (const prefs::Theme& theme, float fraction)
{
    const auto [top, bottom] = laneBackgroundEnds (theme);
    // Fractions outside 0 to 1 give the nearest end colour.
    return top.interpolatedWith (bottom, juce::jlimit (0.0f, 1.0f, fraction));
}

void drawLaneBackground (juce::Graphics& g, juce::Rectangle<float> r, const prefs::Theme& theme, float keysWidth)
{
    const auto [top, bottom] = laneBackgroundEnds (theme);
    // A vertical gradient is one colour per pixel row: solid rows fill far faster than the
    // renderer's per-pixel gradient over a lane as wide as the window.
    const int y0 = (int) std::floor (r.getY()), y1 = (int) std::ceil (r.getBottom());
    // At least 1, so a rectangle without height cannot cause a division by zero.
    const float span = juce::jmax (1.0f, r.getHeight());
    for (int y = y0; y < y1; ++y)
    {
        // The first and last rows are trimmed to the rectangle: from y 10.4 with height 20, row 10
        // is filled from 10.4 to 11 and row 30 from 30 to 30.4.
        const float top0 = juce::jmax (r.getY(), (float) y), bottom0 = juce::jmin (r.getBottom(), (float) y + 1.0f);
        if (bottom0 <= top0)
            continue;
        // Each row takes the colour at its centre. In that example row 10 gives 0.1/20 = 0.005,
        // and row 30 gives 20.1/20 = 1.005, which the limit brings back to 1.
        g.setColour (top.interpolatedWith (bottom, juce::jlimit (0.0f, 1.0f, ((float) y + 0.5f - r.getY()) / span)));
        g.fillRect (juce::Rectangle<float> (r.getX(), top0, r.getWidth(), bottom0 - top0));
    }
    // Only a rectangle that starts at the left edge gets the keys column, painted over the rows
    // just filled. A keysWidth of 0 leaves it out.
    if (r.getX() <= 0.5f && keysWidth > 0.0f)
    {
        const auto lane = theme.laneColour();
        g.setColour (lane.getBrightness() > 0.5f ? juce::Colour (0xff10141f) : lane.darker (0.35f));
        g.fillRect (r.getX(), r.getY(), keysWidth, r.getHeight());
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
        // The divider is the column's own last pixel, so it takes no width from the lane.
        g.fillRect (r.getX() + keysWidth - 1, r.getY(), 1.0f, r.getHeight());
    }
}
} // namespace glimmerkey::pianoroll::lanewidgets
