#include "views/routing/RoutingDialog.h"

RoutingDialog::RoutingDialog()
{
    setWantsKeyboardFocus (true);
    for (int i = 0; i < pageCount; ++i)
    {
        pageButtons[(size_t) i] = std::make_unique<juce::TextButton> (pageName (i));
        pageButtons[(size_t) i]->setClickingTogglesState (false);
        pageButtons[(size_t) i]->onClick = [this, i] { choosePage (i); };
        addAndMakeVisible (*pageButtons[(size_t) i]);
    }
    closeButton.onClick = [this] {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeButton);
    setPage (0);
}

juce::String RoutingDialog::pageName (int index)
{
    static const char* const names[] = { "MPE & PITCH", "MIDI IN", "MIDI OUT" };
    return names[juce::jlimit (0, pageCount - 1, index)];
}

void RoutingDialog::setPage (int index)
{
    page = juce::jlimit (0, pageCount - 1, index);
    for (int i = 0; i < pageCount; ++i)
        pageButtons[(size_t) i]->setToggleState (i == page, juce::dontSendNotification);
    repaint();
}

void RoutingDialog::choosePage (int index)
{
    if (index == page)
        return;
    setPage (index);
    if (onTabChanged)
        onTabChanged (page);
}

void RoutingDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xf00a0e1a));
    g.setColour (juce::Colours::white);
    g.setFont (18.0f);
    g.drawText ("MIDI Settings - " + pageName (page), getLocalBounds().removeFromTop (48).reduced (16, 0),
                juce::Justification::centredLeft);
}

void RoutingDialog::resized()
{
    auto row = getLocalBounds().reduced (16, 0).withTrimmedTop (52).removeFromTop (28);
    closeButton.setBounds (row.removeFromRight (80));
    for (auto& button : pageButtons)
        button->setBounds (row.removeFromLeft (120).reduced (2, 0));
}

bool RoutingDialog::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey && onClose)
    {
        onClose();
        return true;
    }
    return false;
}
