#include "editor/GlimmerkeyAudioProcessorEditor.h"

GlimmerkeyAudioProcessorEditor::GlimmerkeyAudioProcessorEditor (GlimmerkeyAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    processor.ensureArrangement();
    setResizable (true, true);
    setResizeLimits (640, 400, 4096, 2160);
    setSize (1200, 760);
}

GlimmerkeyAudioProcessorEditor::~GlimmerkeyAudioProcessorEditor() = default;

void GlimmerkeyAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff15171c));
    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.setFont (22.0f);
    g.drawText (processor.getName(), getLocalBounds().removeFromTop (60), juce::Justification::centred);
}

void GlimmerkeyAudioProcessorEditor::resized() {}
