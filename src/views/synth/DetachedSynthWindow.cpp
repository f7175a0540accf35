/*
 * Builds the two floating windows, which share one set-up helper and differ in resizability and in
 * how on-top is chosen. Closing is passed to the owner's callback; with an empty callback the
 * close button does nothing.
 */
#include "views/synth/DetachedSynthWindow.h"


#include <cstdlib>

namespace
{
/** Windows go on the desktop only where there is one to go to (tests run without a display). */
bool desktopAvailable()
{
    const char* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0;
}

void setUpFloatingWindow (juce::DocumentWindow& window, bool onTop)
{
    window.setUsingNativeTitleBar (true);
    window.setWantsKeyboardFocus (false);
    window.setAlwaysOnTop (onTop);
    // Comes last so that the native window is created with the title bar, focus and on-top
    // settings already in place. The constructors pass false to the base class to hold it back
    // until here.
    if (desktopAvailable())
        window.addToDesktop();
}
} // namespace

DetachedSynthWindow::DetachedSynthWindow (const juce::String& name, std::function<void()> closeCallback, bool onTop)
    : juce::DocumentWindow (name + " - Glimmerkey", juce::Colour (0xff0a0e1a),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false),
      onClose (std::move (closeCallback))
{
    setResizable (true, false);
    setUpFloatingWindow (*this, onTop);
}

void DetachedSynthWindow::closeButtonPressed()
{
    if (onClose)
        onClose();
}

GenFloatWindow::GenFloatWindow (const juce::String& name, std::function<void()> closeCallback)
    : juce::DocumentWindow (name + juce::String::fromUTF8 (" \xe2\x80\x94 MIDI GEN"), juce::Colour (0xff0a0e1a),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false),
      onClose (std::move (closeCallback))
{
    setResizable (false, false);
    setUpFloatingWindow (*this, true);
}

void GenFloatWindow::closeButtonPressed()
{
    if (onClose)
        onClose();
}
