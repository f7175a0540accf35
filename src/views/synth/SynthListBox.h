#pragma once

#include "hosting/scanner/PluginEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Stand-in for one column of the synth browser until the instrument views' own work replaces
    this file: a titled list of entries, one row each with the name and the note. A click on a row
    chooses it, a click on its "?" (rows with a note) asks for its guide, a right click asks for
    its column menu. */
class SynthListBox : public juce::Component
{
public:
    explicit SynthListBox (const juce::String& title);

    void setEntries (glimmerkey::hosting::PluginEntryList newEntries);
    const glimmerkey::hosting::PluginEntryList& getEntries() const noexcept { return entries; }
    const juce::String& getTitle() const noexcept { return title; }

    /** The row of entry `index` and its guide button, in this component's coordinates. */
    juce::Rectangle<int> rowBounds (int index) const;
    juce::Rectangle<int> guideBounds (int index) const;

    std::function<void (const juce::File& path)> onEntryChosen;
    std::function<void (const juce::String& name, const juce::String& note)> onShowGuide;
    std::function<void (const glimmerkey::hosting::PluginEntry& entry)> onEntryRightClicked;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    static constexpr int headerHeight = 26, rowHeight = 34;

private:
    int rowAt (juce::Point<int> point) const;

    juce::String title;
    glimmerkey::hosting::PluginEntryList entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthListBox)
};
