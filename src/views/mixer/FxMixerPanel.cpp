#include "views/mixer/FxMixerPanel.h"

FxMixerPanel::FxMixerPanel() = default;

void FxMixerPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xf0101626));
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    g.drawText ("FX Mixer", getLocalBounds().removeFromTop (28), juce::Justification::centred);
}
