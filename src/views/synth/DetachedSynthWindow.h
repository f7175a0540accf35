#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The floating window of an instrument's editor or panel: titled name + " - Glimmerkey",
    resizable by its border, on top when `onTop` (the pin, "detachedSynthOnTop", as it stood when the
    window was made),
    never taking the keyboard focus (keys go to the hosted editor). Its close button only calls
    back: the owner decides whether and when the window goes. */
class DetachedSynthWindow : public juce::DocumentWindow
{
public:
    DetachedSynthWindow (const juce::String& name, std::function<void()> onClose, bool onTop);

    std::function<void()> onClose;
    void closeButtonPressed() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetachedSynthWindow)
};

/** The floating window of the MIDI generator's editor: the same, titled name + " — MIDI GEN",
    always on top and not resizable. */
class GenFloatWindow : public juce::DocumentWindow
{
public:
    GenFloatWindow (const juce::String& name, std::function<void()> onClose);

    std::function<void()> onClose;
    void closeButtonPressed() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenFloatWindow)
};
