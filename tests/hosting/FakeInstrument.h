#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>

namespace glimmerkey::test
{
/** A processor with named float parameters (0..1, all at 0) and nothing else: what learn, the
    preset quirks and the audio gate see of an instrument. */
struct FakeInstrument : juce::AudioProcessor
{
    explicit FakeInstrument (std::initializer_list<const char*> parameterNames = {})
    {
        int index = 0;
        for (auto* name : parameterNames)
            addParameter (new juce::AudioParameterFloat (juce::ParameterID ("p" + juce::String (index++), 1), name,
                                                         juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f));
    }

    /** Sets parameter `index` as the instrument's own engine would (not a host automation). */
    void move (int index, float value) { getParameters()[index]->setValue (value); }
    float value (int index) const { return getParameters()[index]->getValue(); }

    const juce::String getName() const override { return "fake"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace glimmerkey::test
