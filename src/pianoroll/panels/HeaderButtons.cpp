#include "pianoroll/panels/HeaderButtons.h"

#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::pianoroll
{
juce::Colour headerGlyphColour (const prefs::ThemeStore& themes)
{
    const auto bg = themes.currentTheme().buttonBg;
    const juce::Colour button = bg != 0 ? juce::Colour (bg) : juce::Colour (themes.isLight() ? 0xffe2e8f0 : 0xff0a0e18);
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
    g.drawEllipse (box.reduced (0.5f * scale), juce::jmax (1.0f, scale));
}

void drawStatesButton (juce::Graphics& g, juce::Rectangle<float> box, float scale, juce::Colour colour, bool panelOpen,
                       juce::Colour glyph)
{
    if (box.isEmpty())
        return;
    drawRoundHeaderButton (g, box, scale, colour, panelOpen);
    // Three stacked layers: the sketch's saved states.
    const auto c = box.getCentre();
    const float w = box.getWidth() * 0.26f, h = box.getHeight() * 0.1f;
    g.setColour (glyph);
    for (int i = -1; i <= 1; ++i)
    {
        juce::Path layer;
        const float y = c.y + (float) i * box.getHeight() * 0.17f;
        layer.addTriangle (c.x - w, y, c.x, y - h, c.x + w, y);
        layer.addTriangle (c.x - w, y, c.x, y + h, c.x + w, y);
        g.strokePath (layer, juce::PathStrokeType (1.3f * scale, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}
} // namespace glimmerkey::pianoroll
