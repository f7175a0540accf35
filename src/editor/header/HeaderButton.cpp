/*
 * Draws a rounded, labelled button from flags read at paint time, so code that sets a flag has to
 * call repaint() itself, while setLabel() does so on its own.
 */
#include "editor/header/HeaderButton.h"

namespace glimmerkey::editor
{
HeaderButton::HeaderButton (juce::String text) : label (std::move (text))
{
}

void HeaderButton::setLabel (const juce::String& newLabel)
{
    if (label == newLabel)
        return;
    label = newLabel;
    repaint();
}

void HeaderButton::paint (juce::Graphics& g)
{
    const auto box = getLocalBounds().toFloat().reduced (1.0f);
    const bool shownLit = isLitQuery ? isLitQuery() : lit;
    g.setColour (juce::Colour (shownLit ? 0xff22c55e : 0xff1e293b).withMultipliedAlpha (dimmed ? 0.5f : 1.0f));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colours::white.withAlpha (dimmed ? 0.4f : 0.85f));
    // The text is 42 percent of the height, at least 8: a height of 30 gives 12.6.
    g.setFont (juce::jmax (8.0f, (float) getHeight() * 0.42f));
    g.drawFittedText (label, getLocalBounds(), juce::Justification::centred, 1, 0.6f);
}

void HeaderButton::mouseUp (const juce::MouseEvent& e)
{
    // A press released outside the button is dropped.
    if (getLocalBounds().contains (e.getPosition()) && onClick)
        onClick();
}
} // namespace glimmerkey::editor
