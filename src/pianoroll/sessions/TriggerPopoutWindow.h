#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::pianoroll
{
/** The window the MIDI trigger panel pops out into: a native title bar with a close button only.
    The close button calls `onCloseButton` (the roll docks the panel; the window does not close
    itself). */
class TriggerPopoutWindow : public juce::DocumentWindow
{
public:
    explicit TriggerPopoutWindow (std::function<void()> closeCallback)
        : juce::DocumentWindow ("MIDI Triggers - Glimmerkey", juce::Colour (0xff0a0e1a), juce::DocumentWindow::closeButton, true),
          onCloseButton (std::move (closeCallback))
    {
        setUsingNativeTitleBar (true);
        setResizable (false, false);
    }

    void closeButtonPressed() override
    {
        if (onCloseButton)
            onCloseButton();
    }

    std::function<void()> onCloseButton;
};
} // namespace glimmerkey::pianoroll
