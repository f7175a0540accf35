#pragma once

#include "hosting/scanner/PluginEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>

namespace glimmerkey::prefs
{
class Preferences;
}

/** The rows of one column of the synth browser: each entry's name with an accent bar, an "AU"
    pill for an Audio Unit and a "?" badge coloured by its MPE note. A click loads the entry, a
    click on (or within 4 pixels of) the badge asks for its guide, a right click for its column
    menu. Rows are sized in unscaled units times the UI scale of the preferences it was given. */
class SynthListBox : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** `preferences` (the window's, outliving the list) gives the UI scale. */
    explicit SynthListBox (const glimmerkey::prefs::Preferences& preferences);

    void setEntries (glimmerkey::hosting::PluginEntryList newEntries);
    const glimmerkey::hosting::PluginEntryList& getEntries() const noexcept { return entries; }

    juce::Colour accent { 0xff22c55e };
    /** Unscaled row height and name font size. */
    float unscaledRowHeight = 28.0f, nameFontSize = 13.0f;

    /** The row height at the current UI scale. */
    float rowHeight() const;
    /** Row `index` and its "?" badge, in this component's coordinates. */
    juce::Rectangle<int> rowBounds (int index) const;
    juce::Rectangle<int> guideBounds (int index) const;
    int getHoveredRow() const noexcept { return hoveredRow; }

    /** The badge's colour for a note: effect blue, red for no MPE or crashes, green for MPE-ready,
        amber otherwise, slate for no note. */
    static juce::Colour badgeColour (const juce::String& note);
    /** The hover tooltip of an entry with that note (empty without one). */
    static juce::String tooltipFor (const juce::String& note);

    std::function<void (const juce::File& entryPath)> onEntryClicked;
    std::function<void (const juce::String& name, const juce::String& guideText)> onGuideRequested;
    std::function<void (const glimmerkey::hosting::PluginEntry& entry)> onEntryRightClicked;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    int rowAt (float y) const;
    juce::Rectangle<float> badgeArea (int index) const;

    float scale() const;

    const glimmerkey::prefs::Preferences& preferences;
    glimmerkey::hosting::PluginEntryList entries;
    int hoveredRow = -1;
    std::map<int, juce::Rectangle<float>> badges;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthListBox)
};
