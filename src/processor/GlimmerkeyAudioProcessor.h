#pragma once

#include "processor/clap/ClapCapabilities.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** The plug-in's processor: the object the host creates and drives. */
class GlimmerkeyAudioProcessor : public juce::AudioProcessor,
                                 public ClapCapabilities
{
public:
    /** Builds the window for a processor. The plug-in entry installs the real editor; without
        one (headless tests) the processor offers JUCE's generic editor. */
    using EditorFactory = std::function<juce::AudioProcessorEditor* (GlimmerkeyAudioProcessor&)>;
    static void setEditorFactory (EditorFactory factory);

    /** The version as the saved state carries it. */
    static constexpr const char* stateVersion = "0.9.10.1";
    /** The schema name of the saved state's root element. */
    static constexpr const char* stateSchema = "glimmerkey-sketch/1";

    GlimmerkeyAudioProcessor();
    ~GlimmerkeyAudioProcessor() override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

private:
    static BusesProperties makeBuses();

    // The lock the message thread holds while preparing or releasing; the audio thread only
    // ever try-locks it and outputs a silent block when it is busy.
    juce::CriticalSection processorLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlimmerkeyAudioProcessor)
};
