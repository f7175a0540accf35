#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::prefs
{
class ThemeStore;
}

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

/** The header's output-mode pill: names the output mode and the bend range the synth has to
    match; a press (any button) opens the MIDI settings on their first tab. */
class OutputModePill : public juce::Component
{
public:
    explicit OutputModePill (const prefs::ThemeStore& themesToUse) : themes (themesToUse) {}

    std::function<void()> onClick;

    /** The label as runs of text, each with its share of the pill's alpha (the master wheel's
        part is dimmer). */
    struct Run
    {
        juce::String text;
        float alpha = 1.0f;
    };
    static std::vector<Run> runsFor (const OutputModeValues& values, bool shortForm);

    /** "MULTI 1-8: 48st", "PW: 12st", "PW: 2st   MPE: 48st" or "MPE: 48st"; the short form is the
        bend range alone ("48st"). */
    static juce::String textFor (const OutputModeValues& values, bool shortForm);

    void setValues (const OutputModeValues& newValues);
    const OutputModeValues& getValues() const noexcept { return values; }
    bool shortForm = false;
    juce::String currentText() const { return textFor (values, shortForm); }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }

private:
    const prefs::ThemeStore& themes;
    OutputModeValues values;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputModePill)
};
} // namespace glimmerkey::editor
