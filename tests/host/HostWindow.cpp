/*
 * Shows an editor it takes over in a desktop window and passes a click on the close button to the
 * callback, if there is one.
 */
#include "HostWindow.h"

namespace glimmerkey::testhost
{
HostWindow::HostWindow (const juce::String& title, juce::AudioProcessorEditor* editor, std::function<void()> onClose)
    : juce::DocumentWindow (title, juce::Colours::black, juce::DocumentWindow::closeButton), closed (std::move (onClose))
{
    setUsingNativeTitleBar (true);
    setContentOwned (editor, true);
    setResizable (true, false);
    // Setting the content already gave the window the editor's size, so this just moves it.
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

void HostWindow::closeButtonPressed()
{
    if (closed)
        closed();
}
} // namespace glimmerkey::testhost
