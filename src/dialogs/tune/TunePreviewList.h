#pragma once

#include "dialogs/tune/TunePreviewText.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::dialogs
{
/** The tune dialog's read-only preview: one row per line in a scrolling list that lays out and
    paints only the rows in view (their text made as they come into view), so a preview of tens of
    thousands of notes opens as fast as one of three. Rows are the font's height; a line wider than
    the list ends in an ellipsis. */
class TunePreviewList : public juce::Component, private juce::ListBoxModel
{
public:
    TunePreviewList();
    ~TunePreviewList() override;

    /** Replaces the lines shown; the list keeps its scroll position where the new lines allow. */
    void setLines (tunePreview::Lines newLines);
    const tunePreview::Lines& lines() const noexcept { return shown; }

    /** The list itself (its viewport and scroll bar), for tests and for scrolling to a row. */
    juce::ListBox& listBox() noexcept { return list; }

    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;

    tunePreview::Lines shown;
    juce::ListBox list;
};
} // namespace glimmerkey::dialogs
