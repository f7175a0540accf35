/*
 * Paints a button in two passes that share the accent settings and the pressed state. The
 * background pass layers a gradient, a top light line, an optional accent wash and an outline,
 * then a veil when the button is disabled. The text pass follows on top, so it has to fade and
 * shift the label itself.
 */
#include "uikit/ModalBtnLF.h"

#include "uikit/UiStyleKit.h"

namespace glimmerkey::uikit::VoridAzuze
{
ModalBtnLF::ModalBtnLF (juce::Colour accent, bool withAccent)
    : accentColour (accent), hasAccent (withAccent)
{
}

void ModalBtnLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                       bool highlighted, bool down)
{
    // The half-pixel inset keeps the 0.8 px outline inside the component at rest: its outer edge
    // lies at 0.5 - 0.4 = 0.1.
    const auto dy = down ? 1.5f : 0.5f;
    const juce::Rectangle<float> r (0.5f, dy, juce::jmax (0.0f, (float) button.getWidth() - 1.0f),
                                    juce::jmax (0.0f, (float) button.getHeight() - 1.0f));
    const auto shape = roundedTabPath (r, 4.0f, 7.0f);

    const juce::Colour top (highlighted ? 0xe8101820 : 0xe0080c14);
    g.setGradientFill (juce::ColourGradient::vertical (top, r.getY(), juce::Colour (0xf0040810), r.getBottom()));
    g.fillPath (shape);

    g.setColour (juce::Colour (0x15ffffff));
    g.fillRect (4.5f, r.getY(), juce::jmax (0.0f, r.getWidth() - 9.0f), 1.0f);

    juce::Colour outline;
    if (hasAccent)
    {
        if (highlighted)
        {
            // The cast picks the 0-255 overload (46/255, about 18 %); a plain int would be
            // ambiguous with the float one.
            g.setColour (accentColour.withAlpha ((juce::uint8) 0x2e));
            g.fillPath (shape);
        }
        outline = accentColour.withAlpha (highlighted ? 1.0f : 0.62f);
    }
    else
    {
        outline = juce::Colour (highlighted ? 0xff64748b : 0xff475569);
    }
    g.setColour (outline);
    g.strokePath (shape, juce::PathStrokeType (0.8f));

    // Comes last so that it dims fill, wash and outline alike.
    if (! button.isEnabled())
    {
        g.setColour (juce::Colour (0x700a0a10));
        g.fillPath (shape);
    }
}

void ModalBtnLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    auto colour = hasAccent ? accentColour.withAlpha (highlighted ? 1.0f : 0.8f)
                            : juce::Colour (highlighted ? 0xffe2e8f0 : 0xffd0d8e0);
    // Multiplies the alpha chosen above: a resting accent label ends at 0.8 x 0.45 = 0.36.
    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (0.45f);

    g.setColour (colour);
    g.setFont (uiFontBold (fontSize));
    g.drawText (button.getButtonText(), button.getLocalBounds().translated (0, button.isDown() ? 1 : 0),
                juce::Justification::centred, false);
}
} // namespace glimmerkey::uikit::VoridAzuze
