#pragma once

#include "hosting/FxChainControls.h"
#include "hosting/OfflineEffects.h"
#include "hosting/SlotFaultWatch.h"
#include "hosting/SpinSlotLock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

/** The effect chain: four slots, each holding at most one hosted VST3 effect, run over the audio
    the instrument has just rendered: the generator gain first, then every loaded slot that is not
    bypassed, in slot order, with its own dry/wet mix and output gain, then the master gain.

    The slots' plug-in pointers are guarded by a spin lock that the audio thread only tries once per
    block (skipping the effects when it is busy); the message thread holds it only around pointer
    swaps, prepare, release and state transfer, and deletes a removed effect after releasing it.
    Effect calls run inside a fault guard: an effect that crashes is never called again, and the
    next message-thread tick reports it and takes it out of its slot (it stays in memory).

    A restored state keeps a placeholder for a slot whose file is missing, or that names a plug-in
    the user has not yet agreed to load, and writes it back unchanged.

    Final, so the audio thread's and the processor's calls on the chain stay direct. */
class FxChain final : public glimmerkey::hosting::OfflineEffects, public glimmerkey::hosting::FxChainControls
{
public:
    static constexpr int numSlots = FxChainControls::numSlots;
    using Done = FxChainControls::Done;

    /** Registered on an effect during learn: the first gesture on any slot wins the learn cell
        (slot x 100000 + parameter index). */
    class FxLearnGesture : public juce::AudioProcessorListener
    {
    public:
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override;

        std::atomic<int>* learnCell = nullptr;
        int slot = 0;
    };

    struct Slot
    {
        /** Changed only under the slot lock. */
        std::unique_ptr<juce::AudioPluginInstance> plugin;
        juce::String name, file;
        std::atomic<bool> bypass { false };
        /** The effect receives a copy of the block's MIDI (saved as "recvMidi"). */
        std::atomic<bool> midiInput { false };
        std::atomic<float> mix { 1.0f };
        std::atomic<float> gain { 1.0f };
        bool placeholder = false;
        juce::String placeholderState;
        /** A placeholder waiting for the user to agree to load its plug-in. */
        bool awaitingApproval = false;
        /** Set by the audio thread when the effect crashed inside its processing. */
        std::atomic<bool> faulted { false };
        std::atomic<std::uintptr_t> faultAddress { 0 };
    };

    FxChain();
    ~FxChain() override;

    std::atomic<float> masterGain { 1.0f };
    /** The instrument's level into the chain. */
    std::atomic<float> generatorGain { 1.0f };
    /** Raised after every change of a slot's plug-in, name, file or settings; views poll it. */
    std::atomic<int> changeCount { 0 };

    /** Just before a slot's plug-in is removed or replaced (message thread). */
    std::function<void (int slot)> onSlotClosing;
    /** A restored state names a plug-in file that does not exist. */
    std::function<void (int slot, const juce::String& displayName)> onSlotMissing;
    /** A restored state names a plug-in that is neither under the VST3 folders nor known from a
        scan or a choice of the user: the slot stays a placeholder until approveSlot(). */
    std::function<void (int slot, const juce::String& displayName, const juce::String& file)> onSlotNeedsApproval;
    /** An effect crashed while processing and was taken out of its slot (message thread). */
    std::function<void (int slot, const juce::String& name)> onSlotFault;

    //==============================================================================
    void prepare (double sampleRate, int blockSize) override;
    void releaseResources();

    /** Audio thread (or the offline render's thread): runs the chain over the buffer in place.
        Slots with MIDI input on receive the events of `midi` (none when null). */
    void processBlock (juce::AudioBuffer<float>& audio, juce::AudioPlayHead* playHead, juce::MidiBuffer* midi) noexcept override;

    /** Any slot that is not bypassed has MIDI input on, loaded or not. */
    bool hasMidiReceivers() const noexcept;

    //==============================================================================
    void loadSlot (int slot, const juce::String& file, juce::AudioPluginFormatManager& formats, Done done) override;
    void unloadSlot (int slot) override;
    /** Reorders two slots: plug-ins, names, files and settings change places. */
    void exchangeSlots (int first, int second) override;

    std::unique_ptr<juce::XmlElement> saveState();
    void loadState (const juce::XmlElement& element, juce::AudioPluginFormatManager& formats, std::function<void()> done);
    /** The user agreed to load the plug-in a restored placeholder names: loads it with its saved
        state and settings. False when the slot waits for nothing. */
    bool approveSlot (int slot, juce::AudioPluginFormatManager& formats, std::function<void()> done = {});

    //==============================================================================
    Slot& slot (int index) noexcept { return slots[(size_t) index]; }
    const Slot& slot (int index) const noexcept { return slots[(size_t) index]; }
    bool tryLockSlots() noexcept { return slotLock.tryEnter(); }
    void lockSlots() noexcept { slotLock.enter(); }
    void unlockSlots() noexcept { slotLock.exit(); }
    /** The loaded effects' latencies; call with the slot lock held. */
    int summedLatency() const;
    /** Any thread (macro automation): sets an effect's parameter under a try of the slot lock;
        dropped when the lock is busy. */
    bool setEffectParameter (int slot, int index, float value) noexcept;

    double getSampleRate() const noexcept { return sampleRate; }
    int getBlockSize() const noexcept { return blockSize; }
    bool isPrepared() const noexcept { return prepared; }

    //==============================================================================
    // The effect side of parameter learn (FxChainLearn.cpp)
    void startLearn() override;
    /** Removes every gesture listener and resets the learn cell. */
    void endLearn() override;
    bool isLearning() const noexcept override { return learnActive; }
    int learnCellValue() const noexcept { return learnCell.load(); }
    /** The first gesture's cell (slot x 100000 + parameter), -1 when none; reading resets it. */
    int takeLearnCell() noexcept override { return learnCell.exchange (-1); }
    const std::vector<float>& learnBaselines (int slot) const { return baselines[(size_t) slot]; }
    /** The values a learn compares against; the strip moves them along while it settles. */
    std::vector<float>& learnBaselines (int slot) override { return baselines[(size_t) slot]; }
    std::vector<bool>& learnMovedFlags (int slot) override { return movedFlags[(size_t) slot]; }

    //==============================================================================
    // The window's side (FxChainControls): the same loads, exchanges and assignments its views
    // made on the public members.
    int changeCounter() const noexcept override { return changeCount.load(); }
    float generatorGainValue() const noexcept override { return generatorGain.load(); }
    void setGeneratorGain (float gain) noexcept override { generatorGain.exchange (gain); }
    float masterGainValue() const noexcept override { return masterGain.load(); }
    void setMasterGain (float gain) noexcept override { masterGain.exchange (gain); }
    juce::AudioPluginInstance* slotPlugin (int index) const noexcept override { return slot (index).plugin.get(); }
    const juce::String& slotName (int index) const noexcept override { return slot (index).name; }
    bool slotIsPlaceholder (int index) const noexcept override { return slot (index).placeholder; }
    bool slotBypassed (int index) const noexcept override { return slot (index).bypass.load(); }
    void setSlotBypassed (int index, bool bypassed) noexcept override { slot (index).bypass.exchange (bypassed); }
    bool slotMidiInput (int index) const noexcept override { return slot (index).midiInput.load(); }
    void setSlotMidiInput (int index, bool on) noexcept override { slot (index).midiInput.exchange (on); }
    float slotMix (int index) const noexcept override { return slot (index).mix.load(); }
    void setSlotMix (int index, float mix) noexcept override { slot (index).mix.exchange (mix); }
    float slotGain (int index) const noexcept override { return slot (index).gain.load(); }
    void setSlotGain (int index, float gain) noexcept override { slot (index).gain.exchange (gain); }
    void setSlotNotices (std::function<void (int slot)> onClosing,
                         std::function<void (int slot, const juce::String& displayName)> onMissing) override
    {
        onSlotClosing = std::move (onClosing);
        onSlotMissing = std::move (onMissing);
    }

    /** Whether any slot holds a plug-in (whose preparation wants the message thread). */
    bool anyPlugin() const noexcept;

private:
    void emptySlot (int slot);
    void endSlotLearn (int slot);
    void disposeEffect (std::unique_ptr<juce::AudioPluginInstance> effect, bool faulted);
    void restoreSlot (int slot, juce::AudioPluginFormatManager& formats, const juce::String& file,
                      const juce::String& state, bool bypassOn, bool midiOn, float mixValue, float gainValue,
                      std::function<void()> done);
    void checkFaults();

    std::array<Slot, numSlots> slots;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
    std::array<std::atomic<std::int64_t>, numSlots> loadGeneration {};
    glimmerkey::hosting::SpinSlotLock slotLock;
    juce::AudioBuffer<float> dryBuffer;
    juce::MidiBuffer midiScratch;
    double sampleRate = 44100.0;
    int blockSize = 512;
    bool prepared = false;

    bool learnActive = false;
    std::atomic<int> learnCell { -1 };
    std::array<FxLearnGesture, numSlots> gestures;
    std::array<juce::AudioProcessor*, numSlots> listenedPlugins {};
    std::array<std::vector<float>, numSlots> baselines;
    std::array<std::vector<bool>, numSlots> movedFlags;

    glimmerkey::hosting::SlotFaultWatch faultWatch { [this] { checkFaults(); } };

    JUCE_DECLARE_NON_COPYABLE (FxChain)
};
