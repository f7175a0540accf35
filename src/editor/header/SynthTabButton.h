#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::editor
{
/** The synth tab: a left release inside returns to the roll, a right press opens its menu. */
class SynthTabButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit SynthTabButton (const prefs::ThemeStore& themes);

    void setLabel (const juce::String& newLabel);
    const juce::String& getLabel() const noexcept { return label; }
    /** What the tab draws: the label and its menu arrow. */
    juce::String shownText() const;

    std::function<void()> onClick, onRightClick;
    /** A new label: a header that fits the tab to its text lays out again. */
    std::function<void()> onLabelChanged;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    const prefs::ThemeStore& themes;
    juce::String label { "SYNTH" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthTabButton)
};
} // namespace glimmerkey::editor
