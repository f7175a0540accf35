#include "views/routing/ModeOnboardingDialog.h"

ModeOnboardingDialog::ModeOnboardingDialog()
{
    setWantsKeyboardFocus (true);
    mpe.onClick = [this] { if (onChoice) onChoice (0); };
    pitchWheel.onClick = [this] { if (onChoice) onChoice (1); };
    addAndMakeVisible (mpe);
    addAndMakeVisible (pitchWheel);
}

void ModeOnboardingDialog::resized()
{
    auto row = getLocalBounds().withSizeKeepingCentre (320, 40);
    mpe.setBounds (row.removeFromLeft (150));
    pitchWheel.setBounds (row.removeFromRight (150));
}

void ModeOnboardingDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.8f));
    g.setColour (juce::Colours::white);
    g.drawText ("How does your synth take MIDI?", getLocalBounds().withSizeKeepingCentre (400, 40).translated (0, -50),
                juce::Justification::centred);
}
