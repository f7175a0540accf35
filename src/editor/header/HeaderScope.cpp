#include "editor/header/HeaderScope.h"

namespace glimmerkey::editor
{
void HeaderScope::setStatus (const juce::String& text, juce::Colour colour)
{
    statusText = text;
    statusColour = colour;
    repaint();
}

void HeaderScope::startDisplay (int intervalMs)
{
    startTimer (juce::jmax (1, intervalMs));
    repaint();
}

void HeaderScope::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff0b1120));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    g.setColour (statusColour);
    g.setFont (juce::jmax (7.0f, (float) getHeight() * 0.4f));
    g.drawFittedText (statusText, getLocalBounds(), juce::Justification::centred, 1, 0.6f);
}
} // namespace glimmerkey::editor
