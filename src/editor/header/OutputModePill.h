#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::editor
{
/** What the output-mode pill shows, as the editor's timer polls it from the processor. */
struct OutputModeValues
{
    bool pitchWheel = false;
    int bendRange = 48;      ///< the pitch-wheel range in pitch-wheel mode, else the MPE member range
    int masterRange = 0;     ///< the MPE master channel's range; 0 while the master range is off
    bool multiChannel = false;
    int firstChannel = 1, lastChannel = 8;

    bool operator== (const OutputModeValues& o) const noexcept
    {
        return pitchWheel == o.pitchWheel && bendRange == o.bendRange && masterRange == o.masterRange
               && multiChannel == o.multiChannel && firstChannel == o.firstChannel && lastChannel == o.lastChannel;
    }
    bool operator!= (const OutputModeValues& o) const noexcept { return ! operator== (o); }
};

/** Stand-in for the header's output-mode pill until the header's own work replaces this file:
    the pill's texts are final, its look is plain. */
class OutputModePill : public juce::Component
{
public:
    OutputModePill() = default;

    /** "MULTI 1-8: 48st", "PW: 12st", "PW: 2st   MPE: 48st" or "MPE: 48st"; the short form is the
        bend range alone ("48st"). */
    static juce::String textFor (const OutputModeValues& values, bool shortForm);

    void setValues (const OutputModeValues& newValues);
    const OutputModeValues& getValues() const noexcept { return values; }
    bool shortForm = false;
    juce::String currentText() const { return textFor (values, shortForm); }

    void paint (juce::Graphics& g) override;

private:
    OutputModeValues values;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputModePill)
};
} // namespace glimmerkey::editor
