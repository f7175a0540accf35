#pragma once
// A processor that does nothing, for tests that need a small instrument or effect: each test
// overrides only what its case is about (the block, the name, the buses it is made with).
#include <juce_audio_processors/juce_audio_processors.h>

namespace glimmerkey::test
{
template <typename Base = juce::AudioProcessor>
struct SilentProcessor : Base
{
    using Base::Base;

    const juce::String getName() const override { return "Silent"; }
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
