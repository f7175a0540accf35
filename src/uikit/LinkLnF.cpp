/*
 * Draws a link toggle as a glyph alone: green when on, translucent grey when off, and brighter in
 * both states under the mouse.
 */
#include "uikit/LinkLnF.h"

#include "uikit/UiStyleKit.h"

namespace glimmerkey::uikit::VoridAzuze
{
void LinkLnF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const auto colour = button.getToggleState() ? juce::Colour (highlighted ? 0xff4ed07e : 0xff22c55e)
                                                : juce::Colour (0xff94a3b8).withAlpha (highlighted ? 0.85f : 0.45f);
    drawLinkGlyph (g, button.getLocalBounds().toFloat().reduced (1.0f), colour);
}
} // namespace glimmerkey::uikit::VoridAzuze
