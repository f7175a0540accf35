#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Stand-in for the automation side panel of the synth view until the instrument views' own work
    replaces this file: it hosts the parameter strip's borrowed automation controls. */
class AutomationSidePanel : public juce::Component
{
public:
    AutomationSidePanel();

    /** The strip's controls the panel shows while it is their home. */
    juce::Array<juce::Component*> borrowedControls;
    void clearBorrowedControls() { borrowedControls.clear(); }

    /** The panel's size needs changed: the window lays itself out again. */
    std::function<void()> onLayoutRequest;
    /** How strongly learnable controls glow now; negative for no glow. */
    std::function<float()> glowLevel;

    void paint (juce::Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutomationSidePanel)
};
