#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::editor
{
/** Stand-in for the header's tempo display until the header's own work replaces this file: it
    shows the tempo the editor's timer hands it and the beat of the bar being heard. */
class BpmDisplay : public juce::Component, public juce::SettableTooltipClient
{
public:
    BpmDisplay() = default;

    double shownTempo = 120.0;
    double dragTempo = 120.0;
    bool dragging = false;
    bool externalMode = false;
    bool followsHost = false, followsHostTempo = false;
    /** The beat of the bar being heard (from 0; -1: none, the transport stands) and the bar's
        length, drawn as a row of dots under the tempo. */
    int beat = -1, beatsPerBar = 4;

    void paint (juce::Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BpmDisplay)
};
} // namespace glimmerkey::editor
