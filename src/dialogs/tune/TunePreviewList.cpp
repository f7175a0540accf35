#include "dialogs/tune/TunePreviewList.h"

#include "uikit/UiFonts.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
const juce::Colour background (0xff0d1117), textColour (0xffe2e8f0), outline (0xff334155);
constexpr int textIndent = 4; ///< as a text field indents its text
} // namespace

TunePreviewList::TunePreviewList()
{
    list.setModel (this);
    list.setColour (juce::ListBox::backgroundColourId, background);
    list.setRowHeight ((int) std::ceil (uikit::uiFont (12.0f).getHeight()));
    // Only the text is shown: no row is chosen, and keys stay with the dialog and the roll.
    list.setMultipleSelectionEnabled (false);
    list.setWantsKeyboardFocus (false);
    list.getViewport()->setWantsKeyboardFocus (false);
    addAndMakeVisible (list);
}

TunePreviewList::~TunePreviewList()
{
    list.setModel (nullptr);
}

void TunePreviewList::setLines (tunePreview::Lines newLines)
{
    shown = std::move (newLines);
    list.deselectAllRows();
    list.updateContent();
    list.repaint();
}

void TunePreviewList::resized()
{
    list.setBounds (getLocalBounds().reduced (1));
}

void TunePreviewList::paintOverChildren (juce::Graphics& g)
{
    g.setColour (outline);
    g.drawRect (getLocalBounds(), 1);
}

int TunePreviewList::getNumRows()
{
    return shown.size();
}

void TunePreviewList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    if (row < 0 || row >= shown.size())
        return;
    g.setColour (textColour);
    g.setFont (uikit::uiFont (12.0f));
    g.drawText (shown[row], textIndent, 0, std::max (0, width - textIndent), height, juce::Justification::centredLeft, true);
}
} // namespace glimmerkey::dialogs
