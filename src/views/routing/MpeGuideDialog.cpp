#include "views/routing/MpeGuideDialog.h"

MpeGuideDialog::MpeGuideDialog (const juce::String& guideTitle, const juce::String& text) : title (guideTitle)
{
    steps = stepsFor (text);
    noMpe = text.contains ("No MPE");
    setWantsKeyboardFocus (true);
    closeButton.onClick = [this] {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeButton);
}

juce::StringArray MpeGuideDialog::stepsFor (const juce::String& text)
{
    // A synth without MPE support gets the plug-in's own pitch-wheel set-up.
    if (text.contains ("No MPE") && (text.contains ("basic MIDI only") || text.contains ("(original)")))
        return { "Switch to Pitchwheel mode in MIDI Settings", "Set the plugin's pitch bend range to match Glimmerkey's Pitch Wheel range" };
    const auto separator = text.containsChar ((juce::juce_wchar) 0x1f) ? juce::String::charToString (0x1f) : juce::String (",");
    juce::StringArray parts;
    parts.addTokens (text, separator, {});
    parts.trim();
    parts.removeEmptyStrings();
    if (parts.isEmpty())
        parts.add (text);
    return parts;
}

bool MpeGuideDialog::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool plainReturn = key.getKeyCode() == juce::KeyPress::returnKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    if (key != juce::KeyPress::escapeKey && ! plainReturn)
        return false;
    if (onClose)
        onClose();
    return true;
}

juce::Rectangle<int> MpeGuideDialog::cardBounds() const
{
    return getLocalBounds().withSizeKeepingCentre (juce::jmin (460, getWidth() - 20), juce::jmin (120 + 26 * steps.size(), getHeight() - 20));
}

void MpeGuideDialog::resized()
{
    const auto card = cardBounds();
    closeButton.setBounds (card.getRight() - 90, card.getBottom() - 40, 80, 30);
}

void MpeGuideDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.7f));
    const auto card = cardBounds();
    g.setColour (juce::Colour (0xff111827));
    g.fillRoundedRectangle (card.toFloat(), 10.0f);
    auto area = card.reduced (16);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (16.0f, juce::Font::bold));
    g.drawText (title, area.removeFromTop (30), juce::Justification::centredLeft);
    if (noMpe)
    {
        g.setColour (juce::Colour (0xfffbbf24));
        g.setFont (juce::Font (12.0f));
        g.drawText ("No MPE: use Pitch Wheel output for this synth.", area.removeFromTop (22), juce::Justification::centredLeft);
    }
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.setFont (juce::Font (13.0f));
    for (int i = 0; i < steps.size(); ++i)
        g.drawText (juce::String (i + 1) + ". " + steps[i], area.removeFromTop (26), juce::Justification::centredLeft);
}
