#pragma once

#include "views/mixer/FxMixerPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The searchable list an effect (or a MIDI generator) is picked from, shown in a call-out box at
    the mixer's strip: the plug-ins a deep scan sorted first, then the unsorted ones marked "?".
    Typing filters by name, Return takes the first match, the row at the bottom browses for a file
    instead. Picking only hands the file on; the popup loads nothing itself. */
class FxMixerPanel::FxPickerPopup : public juce::Component, private juce::TextEditor::Listener
{
public:
    struct Item
    {
        juce::String name, path;
        /** A deep scan sorted it (as an effect, or as a generator for the generator list). */
        bool categorised = false;
    };

    FxPickerPopup (const glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes, std::vector<Item> items, bool deepScanDone);
    ~FxPickerPopup() override;

    std::function<void (const juce::File&)> onPick;
    std::function<void()> onBrowse;
    /** The plural noun of the empty-list message ("No effects found"). */
    juce::String noun { "effects" };

    void refilter();
    /** Closes the popup and hands item `index`'s file to `onPick`. */
    void pickItem (int index);
    /** Closes the call-out box the popup sits in (which deletes the popup). */
    void dismiss();

    const std::vector<int>& filteredItems() const noexcept { return filtered; }
    const std::vector<Item>& allItems() const noexcept { return items; }
    juce::TextEditor& getSearchBox() noexcept { return searchBox; }
    int getScrollOffset() const noexcept { return scrollOffset; }
    float rowHeight() const;
    /** The hit rectangle of filtered row i as last painted (empty when scrolled out). */
    juce::Rectangle<float> rowRect (int row) const;
    juce::Rectangle<float> browseRow() const;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

private:
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    float listBottom() const;
    void layOutRows();

    const glimmerkey::prefs::Preferences& preferences;
    const glimmerkey::prefs::ThemeStore& themes;
    std::vector<Item> items;
    bool deepScanDone = false;
    std::vector<int> filtered;
    std::vector<juce::Rectangle<float>> rowRects;
    juce::TextEditor searchBox;
    float listTop = 40.0f;
    int scrollOffset = 0, hoveredRow = -1;
    bool browseHovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxPickerPopup)
};
