#include "views/synth/SynthListBox.h"

SynthListBox::SynthListBox (const juce::String& columnTitle) : title (columnTitle)
{
}

void SynthListBox::setEntries (glimmerkey::hosting::PluginEntryList newEntries)
{
    entries = std::move (newEntries);
    repaint();
}

juce::Rectangle<int> SynthListBox::rowBounds (int index) const
{
    return { 0, headerHeight + index * rowHeight, getWidth(), rowHeight };
}

juce::Rectangle<int> SynthListBox::guideBounds (int index) const
{
    if (! juce::isPositiveAndBelow (index, entries.size()) || entries.getReference (index).note.isEmpty())
        return {};
    return rowBounds (index).removeFromRight (28).reduced (4, 7);
}

int SynthListBox::rowAt (juce::Point<int> point) const
{
    if (point.y < headerHeight)
        return -1;
    const int row = (point.y - headerHeight) / rowHeight;
    return juce::isPositiveAndBelow (row, entries.size()) ? row : -1;
}

void SynthListBox::mouseDown (const juce::MouseEvent& e)
{
    const int row = rowAt (e.getPosition());
    if (row < 0)
        return;
    const auto entry = entries[row];
    if (e.mods.isPopupMenu())
    {
        if (onEntryRightClicked)
            onEntryRightClicked (entry);
    }
    else if (guideBounds (row).contains (e.getPosition()))
    {
        if (onShowGuide)
            onShowGuide (entry.name, entry.note);
    }
    else if (onEntryChosen)
    {
        // The built-in synth's entry has no path: an empty file stands for it.
        onEntryChosen (entry.path.isEmpty() ? juce::File() : juce::File::createFileWithoutCheckingPath (entry.path));
    }
}

void SynthListBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111827));
    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    g.drawText (title, getLocalBounds().removeFromTop (headerHeight).reduced (8, 0), juce::Justification::centredLeft);
    for (int i = 0; i < entries.size(); ++i)
    {
        const auto row = rowBounds (i);
        if (row.getY() > getHeight())
            break;
        const auto& entry = entries.getReference (i);
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.fillRect (row.reduced (4, 1));
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (13.0f));
        g.drawText (entry.name, row.reduced (10, 0).withTrimmedBottom (row.getHeight() / 2 - 4).withTrimmedRight (28),
                    juce::Justification::bottomLeft);
        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.setFont (juce::Font (10.5f));
        g.drawText (entry.note, row.reduced (10, 0).withTrimmedTop (row.getHeight() / 2).withTrimmedRight (28),
                    juce::Justification::topLeft);
        if (const auto guide = guideBounds (i); ! guide.isEmpty())
        {
            g.setColour (juce::Colours::white.withAlpha (0.7f));
            g.drawEllipse (guide.toFloat(), 1.0f);
            g.drawText ("?", guide, juce::Justification::centred);
        }
    }
}
