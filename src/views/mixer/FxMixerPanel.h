#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Stand-in for the effect mixer panel until the instrument views' own work replaces this file:
    a floating panel with its preferred height. */
class FxMixerPanel : public juce::Component
{
public:
    FxMixerPanel();

    int preferredHeight() const noexcept { return 420; }
    /** The window is closing: the mixer lets go of what it borrowed. */
    void windowClosing() { closed = true; }
    bool hasSeenWindowClose() const noexcept { return closed; }

    void paint (juce::Graphics& g) override;

private:
    bool closed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxMixerPanel)
};
