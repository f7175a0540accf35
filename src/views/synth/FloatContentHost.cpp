#include "views/synth/FloatContentHost.h"

void FloatContentHost::setPanel (juce::Component* newPanel)
{
    if (panel != nullptr && panel->getParentComponent() == this)
        removeChildComponent (panel);
    panel = newPanel;
    if (panel != nullptr)
        addAndMakeVisible (panel);
    resized();
}

void FloatContentHost::resized()
{
    if (panel != nullptr)
        panel->setBounds (getLocalBounds().withTrimmedTop (28));
}

void FloatContentHost::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0b1120));
}
