#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class SynthHost;

/** The effect chain: four hosted effect slots processed in place after the block's audio.
    Until plug-in hosting is built the slots stay empty; the processor's calls are in place. */
class FxChain
{
public:
    static constexpr int numSlots = 4;

    struct Slot
    {
        juce::AudioPluginInstance* plugin = nullptr;
        juce::String file, name;
        bool bypass = false;
        std::atomic<float> mix { 1.0f };
        float gain = 1.0f;
        bool takesMidi = false;
    };

    FxChain() = default;

    void setOutputSettings (const std::atomic<int>* midiOutputMode, const std::atomic<bool>* multiChannelOut) noexcept
    {
        outputModeSetting = midiOutputMode;
        multiChannelSetting = multiChannelOut;
    }

    void prepare (double sampleRate, int blockSize);
    void release();
    /** Audio thread: processes the loaded slots in place; slots that take MIDI get `midi`. */
    void processBlock (juce::AudioBuffer<float>& audio, juce::AudioPlayHead* playHead, juce::MidiBuffer* midi);
    bool anySlotTakesMidi() const noexcept;

    /** Tries the slot lock once (audio thread). */
    bool tryLockSlots() noexcept;
    /** Spins for the slot lock (message thread). */
    void lockSlots() noexcept;
    void unlockSlots() noexcept { slotLock.store (0, std::memory_order_release); }

    Slot& slot (int index) noexcept { return slots[(size_t) index]; }
    int summedLatency() const;

    /** The "FxChain" element: the restored one as it was read while hosting cannot reload its
        slots, else the chain's gains. */
    std::unique_ptr<juce::XmlElement> saveState() const;
    /** Restores the chain's gains. Slot plug-ins named in the element are never loaded from its
        paths here: the element is kept and saved back unchanged, so nothing is lost. Calls
        `completion` when done. Message thread. */
    void loadState (const juce::XmlElement& element, SynthHost& host, std::function<void()> completion);

private:
    std::array<Slot, numSlots> slots;
    std::atomic<int> slotLock { 0 };
    const std::atomic<int>* outputModeSetting = nullptr;
    const std::atomic<bool>* multiChannelSetting = nullptr;
    float masterGain = 1.0f, generatorGain = 1.0f;
    std::unique_ptr<juce::XmlElement> keptState;
    double sampleRate = 44100.0;
    int blockSize = 512;
    bool prepared = false;

    JUCE_DECLARE_NON_COPYABLE (FxChain)
};
