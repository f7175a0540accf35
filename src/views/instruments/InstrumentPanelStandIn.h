#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Stand-in for a built-in instrument's panel (synthesiser, sampler, SoundFont player) until the
    instrument views' own work replaces it: a titled placeholder that knows whether notes also
    leave as MIDI. */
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

/** The built-in panels the editor owns that are not built yet; each becomes its own class when it
    is built. */
using BuiltInSynthPanel = InstrumentPanelStandIn;
using BuiltInSamplerPanel = InstrumentPanelStandIn;
