#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Stand-in for the floating window of an instrument's editor or panel until the instrument
    views' own work replaces this file: a window whose close button calls back instead of
    deleting anything. */
class DetachedSynthWindow : public juce::DocumentWindow
{
public:
    DetachedSynthWindow (const juce::String& title, std::function<void()> onClose);

    void closeButtonPressed() override;

private:
    std::function<void()> onClose;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetachedSynthWindow)
};
