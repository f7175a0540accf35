/*
 * Paints header buttons with plain JUCE drawing calls, taking theme colours from the store at each
 * call and keeping no state. The states button is layered: the face goes down first, then the
 * clock is stroked over it. A theme button colour of 0 counts as not set and gives way to built-in
 * colours.
 */
#include "pianoroll/panels/HeaderButtons.h"

#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::pianoroll
{
juce::Colour headerGlyphColour (const prefs::ThemeStore& themes)
{
    const auto bg = themes.currentTheme().buttonBg;
    const juce::Colour button = bg != 0 ? juce::Colour (bg) : juce::Colour (themes.isLight() ? 0xffe2e8f0 : 0xff0a0e18);
    // Brightness is the strongest of the three channels. The light fallback 0xffe2e8f0 gives 240 /
    // 255 = 0.94 and takes the dark glyph; 0xff0a0e18 gives 24 / 255 = 0.09 and takes the light
    // one.
    const float brightness = (float) juce::jmax (button.getRed(), button.getGreen(), button.getBlue()) / 255.0f;
    return juce::Colour (brightness > 0.5f ? 0xff1e293b : 0xffb0bec5);
}

void drawRoundHeaderButton (juce::Graphics& g, juce::Rectangle<float> box, float scale, juce::Colour colour, bool active)
{
    if (box.isEmpty())
        return;
    g.setColour (colour.withAlpha (active ? 0.55f : 0.18f));
    g.fillEllipse (box);
    g.setColour (colour.withAlpha (active ? 0.95f : 0.5f));
    // At scale 2 the ring is inset by 1 and stroked 2 wide, so its outer edge just meets the box.
    g.drawEllipse (box.reduced (0.5f * scale), juce::jmax (1.0f, scale));
}

void drawHeaderButtonFace (juce::Graphics& g, juce::Rectangle<float> box, const prefs::ThemeStore& themes)
{
    if (box.isEmpty())
        return;
    const auto bg = themes.currentTheme().buttonBg;
    const juce::Colour top = bg != 0 ? juce::Colour (bg) : juce::Colour (0xff0a0e18);
    const juce::Colour bottom = themes.buttonEdge (juce::Colour (0xff050810));
    constexpr float corner = 2.5f;
    g.setGradientFill (juce::ColourGradient (top, 0.0f, box.getY(), bottom, 0.0f, box.getBottom(), false));
    g.fillRoundedRectangle (box, corner);
    g.setColour (themes.buttonOverlay (juce::Colour (0x15ffffff)));
    // Starts and stops one corner radius in, so the square-ended line stays off the rounded
    // corners.
    g.fillRect (juce::Rectangle<float> (box.getX() + corner, box.getY(), box.getWidth() - 2.0f * corner, 1.0f));
    g.setColour (themes.buttonHighlight (juce::Colour (0xff475569)));
    g.drawRoundedRectangle (box, corner, 0.8f);
}

void drawClockIcon (juce::Graphics& g, juce::Point<float> c, float r, float thickness, juce::Colour colour)
{
    g.setColour (colour);
    g.drawEllipse (juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (c), thickness);
    juce::Path hands;
    hands.startNewSubPath (c.x, c.y - 0.6f * r);
    hands.lineTo (c);
    hands.lineTo (c.x + 0.45f * r, c.y + 0.3f * r);
    g.strokePath (hands, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawStatesButton (juce::Graphics& g, juce::Rectangle<float> box, float scale, const prefs::ThemeStore& themes,
                       bool panelOpen)
{
    if (box.isEmpty())
        return;
    drawHeaderButtonFace (g, box, themes);
    drawClockIcon (g, box.getCentre(), 6.5f * scale, 1.6f * scale, panelOpen ? themes.playColour() : headerGlyphColour (themes));
}
} // namespace glimmerkey::pianoroll
