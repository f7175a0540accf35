#include "views/synth/DetachedSynthWindow.h"

DetachedSynthWindow::DetachedSynthWindow (const juce::String& title, std::function<void()> closeCallback)
    : juce::DocumentWindow (title, juce::Colour (0xff0b1120), juce::DocumentWindow::closeButton), onClose (std::move (closeCallback))
{
    setUsingNativeTitleBar (true);
    setResizable (true, false);
}

void DetachedSynthWindow::closeButtonPressed()
{
    if (onClose)
        onClose();
}
