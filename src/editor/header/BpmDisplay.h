#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::editor
{
/** Stand-in for the header's tempo display until the header's own work replaces this file: it
    shows the tempo the editor's timer hands it and flashes the metronome's beat. */
class BpmDisplay : public juce::Component, public juce::SettableTooltipClient
{
public:
    BpmDisplay() = default;

    double shownTempo = 120.0;
    double dragTempo = 120.0;
    bool dragging = false;
    bool externalMode = false;
    bool followsHost = false, followsHostTempo = false;
    /** The last metronome click shown (-1: none) and its second value. */
    int clickBeat = -1, clickAccent = 0;

    void paint (juce::Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BpmDisplay)
};
} // namespace glimmerkey::editor
