#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The hosted instrument: one VST3 instrument on a processing graph, called under guards.
    Until plug-in hosting is built this hosts nothing; the processor's calls are all in place. */
class SynthHost
{
public:
    SynthHost() = default;

    void prepareToPlay (double sampleRate, int blockSize);
    /** Audio thread: renders the hosted instrument into the buffer from the MIDI. */
    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi);
    void setPlayHead (juce::AudioPlayHead* playHead) noexcept { hostPlayHead = playHead; }

    bool isLoaded() const noexcept { return loaded.load(); }
    juce::AudioPluginInstance* getPlugin() const noexcept { return nullptr; }

    void unload();
    void removePlugin();
    void waitForAudioThread (int milliseconds);
    /** Releases the graph and clears the prepared flag. */
    void releaseGraph();

    std::unique_ptr<juce::XmlElement> saveState() const { return nullptr; }
    void restoreState (const juce::XmlElement&) {}

    double getSampleRate() const noexcept { return sampleRate; }
    int getBlockSize() const noexcept { return blockSize; }
    bool isPrepared() const noexcept { return prepared.load(); }

    std::atomic<bool> slotActive { false };
    std::atomic<int> loadGeneration { 0 };

private:
    std::atomic<bool> loaded { false };
    std::atomic<bool> prepared { false };
    juce::AudioPlayHead* hostPlayHead = nullptr;
    double sampleRate = 44100.0;
    int blockSize = 512;
    juce::String pluginPath;

    JUCE_DECLARE_NON_COPYABLE (SynthHost)
};
