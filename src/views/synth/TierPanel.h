#pragma once

#include "views/synth/SynthListBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
}

/** One column of the synth browser: a header with "//", the tier's title, an optional warning
    and a count pill, over a scrolling list of its synths. */
class TierPanel : public juce::Component
{
public:
    /** The scroll bar follows the accent of the skin `themes` holds, the header and rows the UI
        scale of `preferences` (both outlive the panel). */
    TierPanel (const glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes,
               const juce::String& title, const juce::String& warning, juce::Colour accent, float rowHeight, float nameFontSize);

    void setEntries (glimmerkey::hosting::PluginEntryList entries);
    SynthListBox& list() noexcept { return listBox; }
    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getWarning() const noexcept { return warning; }
    /** Shorter forms of the warning, longest first, for a header too narrow for it whole. */
    void setShorterWarnings (juce::StringArray forms) { shorterWarnings = std::move (forms); }
    juce::Viewport& viewport() noexcept { return view; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String title, warning;
    juce::StringArray shorterWarnings;
    const glimmerkey::prefs::Preferences& preferences;
    const glimmerkey::prefs::ThemeStore& themes;
    juce::Colour accent;
    juce::Viewport view;
    SynthListBox listBox;
    juce::Colour lastThemeAccent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TierPanel)
};
