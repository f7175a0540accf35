#include "pianoroll/paint/ToolIcons.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/paint/ToolButtonPictures.h"
#include "prefs/ThemeStore.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr float corner = 2.5f;
constexpr int cutTool = 3; ///< the one icon that is filled rather than stroked

/** A stroke of its own from one point to another. */
void segment (juce::Path& p, float x0, float y0, float x1, float y1)
{
    p.startNewSubPath (x0, y0);
    p.lineTo (x1, y1);
}

juce::Path pencil()
{
    juce::Path p;
    // A pencil lying from the lower left (its point) to the upper right (its end).
    p.startNewSubPath (4.0f, 20.0f);
    p.lineTo (5.0f, 15.5f);
    p.lineTo (16.0f, 4.5f);
    p.lineTo (19.5f, 8.0f);
    p.lineTo (8.5f, 19.0f);
    p.closeSubPath();
    segment (p, 13.5f, 7.0f, 17.0f, 10.5f); // where the wood meets the end
    segment (p, 5.0f, 15.5f, 8.5f, 19.0f); // across the sharpened point
    return p;
}

/** A drawing given as SVG path data on the 24-unit grid. */
juce::Path fromSvg (std::initializer_list<const char*> paths)
{
    juce::Path p;
    for (const char* d : paths)
        p.addPath (juce::Drawable::parseSVGPath (d));
    return p;
}

juce::Path point()
{
    // Two held points on a line, and the curve they shape.
    auto p = fromSvg ({ "M15.59 5.41 5.41 15.59", "M12 22s-4-9-1.5-11.5S22 12 22 12" });
    p.addEllipse (17.0f - 2.0f, 4.0f - 2.0f, 4.0f, 4.0f);
    p.addEllipse (4.0f - 2.0f, 17.0f - 2.0f, 4.0f, 4.0f);
    return p;
}

juce::Path select()
{
    juce::Path p;
    // A dashed frame: corner marks and one dash in the middle of each side, plus a cross at its
    // lower right corner for "add to the selection".
    const float a = 3.0f, b = 17.0f, m = 10.0f;
    const auto bracket = [&p] (float x0, float y0, float x1, float y1, float x2, float y2) {
        p.startNewSubPath (x0, y0);
        p.lineTo (x1, y1);
        p.lineTo (x2, y2);
    };
    bracket (a, a + 3.0f, a, a, a + 3.0f, a);
    bracket (b - 3.0f, a, b, a, b, a + 3.0f);
    bracket (a, b - 3.0f, a, b, a + 3.0f, b);
    segment (p, m - 1.0f, a, m + 1.0f, a);
    segment (p, a, m - 1.0f, a, m + 1.0f);
    segment (p, b, m - 1.0f, b, m + 1.0f);
    segment (p, m - 1.0f, b, m + 1.0f, b);
    segment (p, 18.5f, 14.5f, 18.5f, 22.0f);
    segment (p, 14.75f, 18.25f, 22.25f, 18.25f);
    return p;
}

juce::Path cut()
{
    // The Cut symbol, filled even-odd on its own 37 x 30 box: a right triangle beside a block with
    // a slot cut down into it. Fitted into the 24-unit grid, centred.
    juce::Path p;
    p.addTriangle (0.0f, 0.0f, 17.0f, 0.0f, 17.0f, 17.0f);
    p.addRectangle (19.0f, 0.0f, 18.0f, 30.0f);
    p.addRectangle (25.0f, 0.0f, 6.0f, 18.0f);
    p.setUsingNonZeroWinding (false);
    const float k = 24.0f / 37.0f;
    p.applyTransform (juce::AffineTransform::scale (k).translated (0.0f, (24.0f - 30.0f * k) * 0.5f));
    return p;
}

juce::Path brush()
{
    juce::Path p;
    // A handle towards the upper right, its ferrule, and the rounded bristles at the lower left.
    segment (p, 20.5f, 3.5f, 12.0f, 12.0f);
    segment (p, 9.5f, 11.0f, 13.0f, 14.5f);
    p.startNewSubPath (10.0f, 12.5f);
    p.cubicTo (7.0f, 12.5f, 5.5f, 14.5f, 5.5f, 17.0f);
    p.cubicTo (5.5f, 19.0f, 4.5f, 20.0f, 3.0f, 20.5f);
    p.cubicTo (7.0f, 21.5f, 11.5f, 20.0f, 11.5f, 15.5f);
    p.closeSubPath();
    return p;
}

juce::Path stamp()
{
    // A rubber stamp: its handle, its base and the line it prints.
    return fromSvg ({ "M14 13V8.5C14 7 15 7 15 5a3 3 0 0 0-6 0c0 2 1 2 1 3.5V13",
                      "M20 15.5a2.5 2.5 0 0 0-2.5-2.5h-11A2.5 2.5 0 0 0 4 15.5V17a1 1 0 0 0 1 1h14a1 1 0 0 0 1-1z",
                      "M5 22h14" });
}

juce::Path perform()
{
    // A computer mouse with its wheel: the Perform tool plays with the pointer and the wheel.
    juce::Path p;
    p.addRoundedRectangle (5.0f, 2.0f, 14.0f, 20.0f, 7.0f);
    p.addPath (juce::Drawable::parseSVGPath ("M12 6v4"));
    return p;
}
} // namespace

ToolIconSet::ToolIconSet() : outlines { pencil(), point(), select(), cut(), brush(), stamp(), perform() }
{
}

const juce::Path& ToolIconSet::outline (int tool) const noexcept
{
    return juce::isPositiveAndBelow (tool, count) ? outlines[(size_t) tool] : none;
}

void ToolIconSet::draw (juce::Graphics& g, int tool, juce::Rectangle<float> button, float c, juce::Colour colour) const
{
    const auto& path = outline (tool);
    if (path.isEmpty() || ! (c > 0.0f))
        return;
    const auto square = juce::Rectangle<float> (c, c).withCentre (button.getCentre());
    const float unit = c / 24.0f;
    g.setColour (colour);
    if (tool == cutTool)
    {
        g.fillPath (path, juce::AffineTransform::scale (unit).translated (square.getX(), square.getY()));
        return;
    }
    // The Pencil, Select and Brush drawings come from 256-unit pictures stroked 16 wide: 1.5 on
    // this grid. The others are drawn on the 24-unit grid itself, stroked 2.
    const bool fromLargePicture = tool == 0 || tool == 2 || tool == 4;
    g.strokePath (path,
                  juce::PathStrokeType ((fromLargePicture ? 1.5f : 2.0f) * unit, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  juce::AffineTransform::scale (unit).translated (square.getX(), square.getY()));
}

float toolIconSize (int tool, float scale) noexcept
{
    return (tool == 0 || tool == 5 ? 16.0f : 18.0f) * scale;
}

juce::Rectangle<float> toolButtonBounds (const TransportStripLayout& strip, int tool) noexcept
{
    return { strip.left + (float) tool * (strip.buttonWidth + strip.gap), strip.top, strip.buttonWidth, strip.buttonHeight };
}

void drawToolButton (juce::Graphics& g, const prefs::ThemeStore& themes, juce::Rectangle<float> r, bool active,
                     const ToolIconSet* icons, int tool, float iconSize)
{
    const auto& theme = themes.currentTheme();
    const bool hasButtonColour = theme.buttonBg != 0;
    const juce::Colour buttonColour (hasButtonColour ? theme.buttonBg : 0xff0a0e18u);
    const bool lightButton = hasButtonColour && buttonColour.getBrightness() > 0.5f;
    juce::Colour glyph = juce::Colours::white;
    if (active)
    {
        const auto play = themes.playColour();
        const auto lit = juce::Colour::fromRGBA ((juce::uint8) (play.getRed() * 0.8f), (juce::uint8) (play.getGreen() * 0.8f),
                                                 (juce::uint8) (play.getBlue() * 0.8f), play.getAlpha());
        juce::Path body;
        body.addRoundedRectangle (r, corner);
        drawNoteBody (g, body, lit);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient::vertical (buttonColour, r.getY(), themes.buttonEdge (juce::Colour (0xff050810)),
                                                           r.getBottom()));
        g.fillRoundedRectangle (r, corner);
        g.setColour (juce::Colour (lightButton ? 0x10000000u : 0x15ffffffu));
        g.fillRect (juce::Rectangle<float> (r.getX() + corner, r.getY(), r.getWidth() - 2.0f * corner, 1.0f));
        g.setColour (themes.buttonHighlight (juce::Colour (0xff475569)));
        g.drawRoundedRectangle (r, corner, 0.8f);
        // The icons are white; on a light button they would vanish, so they take the dark glyph
        // colour of the header's round buttons there.
        if (lightButton)
            glyph = juce::Colour (0xff1e293b);
    }
    if (icons != nullptr)
        icons->draw (g, tool, r, iconSize, glyph);
}

juce::Rectangle<int> drawToolIcons (const RollPaintContext& c, const ToolIconSet& icons, ToolButtonPictures* pictures)
{
    const auto& strip = c.layout.transport;
    if (strip.count <= 0 || ! (strip.buttonWidth > 0.0f) || ! (strip.buttonHeight > 0.0f))
        return {};
    const float s = c.geometry.uiScale();
    juce::Rectangle<float> drawn;
    for (int i = 0; i < juce::jmin (strip.count, ToolIconSet::count); ++i)
    {
        const auto r = toolButtonBounds (strip, i);
        const bool active = c.state.tool.tool == i;
        const float iconSize = toolIconSize (i, s);
        const auto paint = [&] (juce::Graphics& g) { drawToolButton (g, c.themes, r, active, &icons, i, iconSize); };
        if (pictures != nullptr)
            pictures->draw (c.g, ToolButtonLook::of (c.themes, r, i, active, iconSize), paint);
        else
            paint (c.g);
        drawn = drawn.isEmpty() ? r : drawn.getUnion (r);
    }
    return drawn.getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
