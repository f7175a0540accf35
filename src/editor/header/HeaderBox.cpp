/*
 * Draws the boxes and joined halves of the header controls and holds small helpers for hit
 * testing, scaling and icons. The box and segment drawing starts from innerBox, so fill, outline
 * and the clip taken from boxShape lie on the same rectangle. Skin colours are asked of the
 * ThemeStore at each call and nothing is cached, so a repaint is enough to show another skin.
 */
#include "editor/header/HeaderBox.h"

#include "prefs/Preferences.h"
#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiStyleKit.h"

namespace glimmerkey::editor::headerbox
{
namespace
{
// The half-pixel inset puts a thin outline on pixel centres. A component of 100 by 24 gives 0.5 to
// 99.5 across and 0.5 to 23.5 down; an empty one gives size 0, not a negative size.
juce::Rectangle<float> innerBox (const juce::Component& c)
{
    return { 0.5f, 0.5f, (float) juce::jmax (c.getWidth() - 1, 0), (float) juce::jmax (c.getHeight() - 1, 0) };
}

juce::Colour scaled (juce::Colour c, float factor)
{
    return juce::Colour::fromRGBA ((juce::uint8) juce::jlimit (0, 255, (int) (c.getRed() * factor)),
                                   (juce::uint8) juce::jlimit (0, 255, (int) (c.getGreen() * factor)),
                                   (juce::uint8) juce::jlimit (0, 255, (int) (c.getBlue() * factor)), c.getAlpha());
}
} // namespace

juce::Path boxShape (const juce::Component& c)
{
    return uikit::roundedTabPath (innerBox (c), 4.0f, 7.0f);
}

juce::Colour defaultOutline (const prefs::ThemeStore& themes)
{
    return themes.buttonHighlight (juce::Colour (0xff475569));
}

void paintBox (juce::Graphics& g, const juce::Component& c, bool hovered, const prefs::ThemeStore& themes)
{
    paintBox (g, c, hovered, defaultOutline (themes), 0.8f, themes);
}

void paintBox (juce::Graphics& g, const juce::Component& c, bool hovered, juce::Colour outline, float outlineWidth,
               const prefs::ThemeStore& theme)
{
    const auto box = innerBox (c);
    const auto shape = boxShape (c);
    const auto top = theme.buttonFill (juce::Colour (hovered ? 0xe8101820 : 0xe0080c14), hovered);
    const auto bottom = theme.buttonEdge (juce::Colour (0xf0040810));
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.5f, bottom, 0.0f, box.getBottom(), false));
    g.fillPath (shape);
    // A light skin gets a dark sheen so the line still reads.
    const bool lightButtons = theme.buttonFill (juce::Colour (0xe0080c14), false).getBrightness() > 0.5f;
    g.setColour (juce::Colour (lightButtons ? 0x10000000 : 0x15ffffff));
    g.fillRect (4.5f, 0.5f, box.getWidth() - 9.0f, 1.0f);
    // The outline comes last, so it lies over the edges of the fill and the sheen.
    g.setColour (outline);
    g.strokePath (shape, juce::PathStrokeType (outlineWidth));
}

void paintSegment (juce::Graphics& g, const juce::Component& c, bool leftHalf, bool on, bool hovered,
                   const prefs::ThemeStore& theme)
{
    const auto box = innerBox (c);
    juce::Path shape;
    const float r = 4.0f, cut = 7.0f;
    const float l = box.getX(), t = box.getY(), rr = box.getRight(), b = box.getBottom();
    // Each half shapes only its outer corners: the left one is rounded at the top and cut at the
    // bottom, the right one the reverse. With the straight inner edges side by side they form the
    // outline of boxShape.
    if (leftHalf)
    {
        shape.startNewSubPath (l + r, t);
        shape.lineTo (rr, t);
        shape.lineTo (rr, b);
        shape.lineTo (l + cut, b);
        shape.lineTo (l, b - cut);
        shape.lineTo (l, t + r);
        shape.quadraticTo (l, t, l + r, t);
    }
    else
    {
        shape.startNewSubPath (l, t);
        shape.lineTo (rr - cut, t);
        shape.lineTo (rr, t + cut);
        shape.lineTo (rr, b - r);
        shape.quadraticTo (rr, b, rr - r, b);
        shape.lineTo (l, b);
    }
    shape.closeSubPath();

    const auto play = theme.playColour();
    // The on state ignores hovering: fill and outline are three darker shades of the play colour.
    if (on)
    {
        g.setGradientFill (juce::ColourGradient (scaled (play, 0.9090909f), 0.0f, 0.5f, scaled (play, 0.71428573f), 0.0f, b, false));
        g.fillPath (shape);
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.fillRect (leftHalf ? 4.5f : 0.5f, 0.5f, box.getWidth() - 4.0f, 1.5f);
        g.setColour (scaled (play, 0.6666667f));
    }
    else
    {
        const auto top = theme.buttonFill (juce::Colour (hovered ? 0xe8101722 : 0xe0080c14), hovered);
        const auto bottom = hovered ? juce::Colour (0xf0060d18) : theme.buttonEdge (juce::Colour (0xf0040810));
        g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.5f, bottom, 0.0f, b, false));
        g.fillPath (shape);
        g.setColour (theme.buttonOverlay (juce::Colour (0x15ffffff)));
        // The sheen skips the outer corners: on the left half it starts after the rounded one, on
        // the right half it stops 7 pixels early, where the cut begins.
        g.fillRect (leftHalf ? 4.5f : 0.5f, 0.5f, box.getWidth() - (leftHalf ? 4.0f : 7.0f), 1.0f);
        g.setColour (defaultOutline (theme));
    }
    g.strokePath (shape, juce::PathStrokeType (0.8f));
    // The divider along the inner edge joins the two halves.
    if (b - 2.5f > 2.5f)
    {
        g.setColour (defaultOutline (theme));
        // Drawn after the outline, on the right edge of the left half and the left edge of the
        // right half. It stops 2.5 pixels short at both ends, hence the height test above.
        g.fillRect (leftHalf ? rr - 1.0f : l, 2.5f, 1.0f, b - 5.0f);
    }
}

// The off colour is the same in every skin. An on icon turns dark under a light toolbar theme,
// where white would be hard to see.
juce::Colour segmentIconColour (bool on, const prefs::ThemeStore& themes)
{
    if (! on)
        return juce::Colour (0xffb4b4b4);
    return themes.currentTheme().isToolbarLight() ? juce::Colour (0xff0b1220) : juce::Colours::white;
}

bool releasedInside (const juce::Component& c, const juce::MouseEvent& e)
{
    // The event may belong to another component, so its position is converted first. The
    // const_cast is there because JUCE takes a non-const pointer. In a width of 30, x = 29 is
    // inside and x = 30 is not.
    const auto p = e.getEventRelativeTo (const_cast<juce::Component*> (&c)).getPosition();
    return p.x >= 0 && p.y >= 0 && p.x < c.getWidth() && p.y < c.getHeight();
}

float uiScale (const prefs::Preferences& preferences)
{
    return juce::jlimit (0.75f, 2.0f, preferences.uiScaleFactor());
}

juce::Path iconInBox (const juce::Path& gridPath, juce::Rectangle<float> box, float size)
{
    auto path = gridPath;
    const float s = size / 24.0f;
    // Moves the grid's centre, 12 by 12, onto the centre of the box. With size 16 and a box
    // centred at x = 50 the shift is 42, so the grid covers 42 to 58.
    path.applyTransform (juce::AffineTransform::scale (s).translated (box.getCentreX() - 12.0f * s, box.getCentreY() - 12.0f * s));
    return path;
}
} // namespace glimmerkey::editor::headerbox
