#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Stand-in for the automation side panel of the synth view until the instrument views' own work
    replaces this file: it hosts the parameter strip's borrowed automation controls. */
class AutomationSidePanel : public juce::Component
{
public:
    AutomationSidePanel();

    /** The strip's controls the panel shows while it is their home. */
    juce::Array<juce::Component*> borrowedControls;
    void clearBorrowedControls() { borrowedControls.clear(); }

    void paint (juce::Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutomationSidePanel)
};
