#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

class SynthHost;

/** The slot of the hosted MIDI generator, which may add to the block's incoming MIDI.
    Until plug-in hosting is built it holds no generator and leaves the MIDI alone. */
class MidiGeneratorSlot
{
public:
    MidiGeneratorSlot() = default;

    void prepare (double sampleRate, int blockSize);
    void release();
    /** Audio thread: runs the generator on the MIDI in place; nothing without a generator. */
    void processBlock (juce::MidiBuffer& midi, juce::AudioPlayHead* playHead, int numSamples);
    bool isPrepared() const noexcept { return prepared.load(); }

    /** The "MidiGenerator" element: the restored one as it was read (hosting cannot reload a
        generator yet), else an empty slot's element. */
    std::unique_ptr<juce::XmlElement> saveState() const;
    /** Keeps the element; a generator named in it is never loaded from its path here. Calls
        `completion` when done. Message thread. */
    void loadState (const juce::XmlElement& element, SynthHost& host, std::function<void()> completion);

private:
    bool tryLock() noexcept;
    void lock() noexcept;
    void unlock() noexcept { spinLock.store (0, std::memory_order_release); }

    juce::AudioPluginInstance* plugin = nullptr;
    juce::AudioBuffer<float> scratch;
    double sampleRate = 44100.0;
    int blockSize = 512;
    std::atomic<int> spinLock { 0 };
    std::atomic<bool> prepared { false };
    std::unique_ptr<juce::XmlElement> keptState;

    JUCE_DECLARE_NON_COPYABLE (MidiGeneratorSlot)
};
