// Loads the built VST3 bundle through JUCE's own VST3 host, as a DAW would.
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
juce::File builtBundle()
{
    // <bundle>.vst3/Contents/x86_64-linux/<name>.so
    return juce::File (GK_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

struct HostedPlugin
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    std::unique_ptr<juce::AudioPluginInstance> instance;

    HostedPlugin()
    {
        format.findAllTypesForFile (descriptions, builtBundle().getFullPathName());
        if (descriptions.isEmpty())
            return;
        juce::String error;
        instance = format.createInstanceFromDescription (*descriptions[0], 48000.0, 512, error);
    }
};
} // namespace

TEST (Vst3Host, ReportsItsNamesVersionAndCategory)
{
    ASSERT_TRUE (builtBundle().isDirectory()) << builtBundle().getFullPathName();
    HostedPlugin host;
    ASSERT_EQ (host.descriptions.size(), 1);
    const auto& d = *host.descriptions[0];
    EXPECT_EQ (d.name, "Glimmerkey MIDI FX");
    EXPECT_EQ (d.manufacturerName, "Brantwell");
    EXPECT_EQ (d.version, "0.9.101");
    EXPECT_TRUE (d.category.startsWith ("Fx")) << d.category;
    EXPECT_FALSE (d.isInstrument);
}

TEST (Vst3Host, ProcessesBlocksSilentlyAndRoundTripsState)
{
    HostedPlugin host;
    ASSERT_NE (host.instance, nullptr);
    auto& plugin = *host.instance;

    EXPECT_EQ (plugin.getBusCount (false), 1);
    EXPECT_EQ (plugin.getBus (false, 0)->getName(), "Output");

    plugin.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (juce::jmax (2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (audio.getWritePointer (ch), 0.5f, audio.getNumSamples());
        plugin.processBlock (audio, midi);
        EXPECT_EQ (audio.getMagnitude (0, audio.getNumSamples()), 0.0f);
    }

    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);
    plugin.setStateInformation (state.getData(), (int) state.getSize());
    juce::MemoryBlock again;
    plugin.getStateInformation (again);
    EXPECT_EQ (state, again);

    plugin.releaseResources();
}
