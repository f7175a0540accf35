/*
 * Fills a strip with one colour and draws its text on a single line from the left; a new text is
 * stored and shown by the repaint it requests.
 */
#include "editor/header/HeaderNotice.h"

namespace glimmerkey::editor
{
HeaderNotice::HeaderNotice (juce::String noticeText) : text (std::move (noticeText))
{
}

void HeaderNotice::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void HeaderNotice::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1d4ed8));
    g.setColour (juce::Colours::white);
    g.drawFittedText (text, getLocalBounds().reduced (8, 0), juce::Justification::centredLeft, 1);
}
} // namespace glimmerkey::editor
