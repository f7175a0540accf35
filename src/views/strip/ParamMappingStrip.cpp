#include "views/strip/ParamMappingStrip.h"

ParamMappingStrip::ParamMappingStrip()
{
    checkMpeButton.setTooltip ("Check whether the synth is set up for MPE");
    checkMpeButton.onClick = [this] {
        if (onMpeCheck)
            onMpeCheck();
    };
    addAndMakeVisible (checkMpeButton);
}

void ParamMappingStrip::resized()
{
    checkMpeButton.setBounds (getLocalBounds().removeFromRight (96).reduced (4, 3));
}

void ParamMappingStrip::setSynthInfo (const juce::String& newName, const juce::String& newSubtitle, int badgeKind)
{
    name = newName;
    subtitle = newSubtitle;
    const int kind = juce::jlimit (0, 3, badgeKind);
    const bool changed = kind != badge;
    badge = kind;
    repaint();
    if (changed && onBadgeKindChanged)
        onBadgeKindChanged (badge);
}

void ParamMappingStrip::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff101828));
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.drawText (name + (subtitle.isNotEmpty() ? "  -  " + subtitle : juce::String()), getLocalBounds().reduced (8, 0).withTrimmedRight (100),
                juce::Justification::centredLeft);
}
