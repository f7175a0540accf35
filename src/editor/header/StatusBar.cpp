#include "editor/header/StatusBar.h"

namespace glimmerkey::editor
{
void StatusBar::set (const juce::String& newPrefix, const juce::String& newText, int newIcon)
{
    if (newPrefix == prefix && newText == text && newIcon == icon)
        return;
    prefix = newPrefix;
    text = newText;
    icon = newIcon;
    repaint();
}

void StatusBar::clear()
{
    set ({}, {}, 0);
}

juce::Rectangle<int> StatusBar::textArea() const
{
    return text.isEmpty() ? juce::Rectangle<int>() : getLocalBounds().withTrimmedTop (getHeight() / 2);
}

void StatusBar::paint (juce::Graphics& g)
{
    if (text.isEmpty())
        return;
    g.setColour (juce::Colours::white.withAlpha (0.75f));
    g.setFont (juce::jmax (8.0f, (float) getHeight() * 0.3f));
    g.drawFittedText (prefix + (prefix.isEmpty() ? "" : " ") + text, textArea(), juce::Justification::centred, 1);
}
} // namespace glimmerkey::editor
