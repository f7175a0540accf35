#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Stand-in for the built-in synthesiser's panel until the instrument views' own work replaces
    it: a titled placeholder that knows whether notes also leave as MIDI. */
class InstrumentPanelStandIn : public juce::Component
{
public:
    explicit InstrumentPanelStandIn (juce::String title);

    const juce::String& getTitle() const noexcept { return title; }
    /** Whether the notes also leave as MIDI (a copy of the processor's switch). */
    bool midiOutputEnabled = true;

    void paint (juce::Graphics& g) override;

private:
    juce::String title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentPanelStandIn)
};

/** The built-in synthesiser's panel until it is built. */
using BuiltInSynthPanel = InstrumentPanelStandIn;
