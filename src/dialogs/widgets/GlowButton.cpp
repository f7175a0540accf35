#include "dialogs/widgets/GlowButton.h"

#include "uikit/UiFonts.h"

namespace glimmerkey::dialogs
{
GlowButton::GlowButton (juce::String labelText, bool filledStyle, juce::uint32 accentArgb)
    : label (std::move (labelText)), filled (filledStyle), accent (accentArgb)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
}

void GlowButton::setLabel (const juce::String& text)
{
    label = text;
    repaint();
}

void GlowButton::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    const auto corner = juce::jmin (6.0f, area.getHeight() * 0.3f);
    const juce::Colour colour (accent);
    const bool over = isMouseOver();
    if (filled)
    {
        g.setColour (over ? colour.brighter (0.15f) : colour);
        g.fillRoundedRectangle (area, corner);
        g.setColour (juce::Colour (0xff04130a));
    }
    else
    {
        g.setColour (colour.withAlpha (over ? 0.22f : 0.1f));
        g.fillRoundedRectangle (area, corner);
        g.setColour (colour.withAlpha (over ? 1.0f : 0.8f));
        g.drawRoundedRectangle (area, corner, 1.0f);
        g.setColour (juce::Colour (0xffe2e8f0));
    }
    g.setFont (uikit::uiFontSemiBold (12.0f));
    g.drawText (label, getLocalBounds(), juce::Justification::centred, false);
}

void GlowButton::mouseUp (const juce::MouseEvent& e)
{
    if (onClick && getLocalBounds().contains (e.getPosition()))
        onClick();
}
} // namespace glimmerkey::dialogs
