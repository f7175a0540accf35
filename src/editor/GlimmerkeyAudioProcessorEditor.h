#pragma once

#include "processor/GlimmerkeyAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The plug-in window. */
class GlimmerkeyAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit GlimmerkeyAudioProcessorEditor (GlimmerkeyAudioProcessor&);
    ~GlimmerkeyAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    GlimmerkeyAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlimmerkeyAudioProcessorEditor)
};
