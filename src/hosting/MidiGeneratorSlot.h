#pragma once

#include "hosting/MidiGeneratorControls.h"
#include "hosting/SlotFaultWatch.h"
#include "hosting/SpinSlotLock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

/** The slot of the hosted MIDI generator (chords, arpeggios and the like). On the audio thread the
    processor hands it the block's incoming MIDI before anything else reads it; the generator's
    output replaces it in place and its audio is thrown away. The one-slot sibling of FxChain: the
    same spin lock, fault guard, loading and state conventions, and, like each effect slot, a
    generation per load, so an older load that completes late never replaces a newer choice, an
    unload or a restore. */
class MidiGeneratorSlot final : public glimmerkey::hosting::MidiGeneratorControls
{
public:
    MidiGeneratorSlot();
    ~MidiGeneratorSlot();

    /** Before the plug-in is removed or replaced (message thread). */
    std::function<void()> onClosing;
    /** A restored state names a generator that is neither under the VST3 folders nor known from a
        scan or a choice of the user: it stays a placeholder until approvePending(). */
    std::function<void (const juce::String& name, const juce::String& file)> onNeedsApproval;
    /** The generator crashed while processing and was unloaded (message thread). */
    std::function<void (const juce::String& name)> onFault;

    std::atomic<bool> bypass { false };
    /** Millisecond counter of the last block the generator processed. */
    std::atomic<juce::uint32> lastProcessed { 0 };
    /** Raised after every change of the plug-in, its name or its file. */
    std::atomic<int> changeCount { 0 };

    void prepare (double sampleRate, int blockSize);
    void releaseResources();
    bool isPrepared() const noexcept { return prepared.load(); }

    /** Audio thread: runs the generator on the block's MIDI in place. */
    void processBlock (juce::MidiBuffer& midi, juce::AudioPlayHead* playHead, int numSamples) noexcept;

    void loadPlugin (const juce::String& file, juce::AudioPluginFormatManager& formats, Done done) override;
    void unload() override;

    std::unique_ptr<juce::XmlElement> saveState();
    void loadState (const juce::XmlElement& element, juce::AudioPluginFormatManager& formats, std::function<void()> done);
    bool approvePending (juce::AudioPluginFormatManager& formats, std::function<void()> done = {});

    juce::String getName() const override { return name; }
    juce::String getFile() const { return file; }
    bool isLoaded() const noexcept override { return plugin != nullptr; }
    bool hasPlaceholder() const noexcept { return placeholder != nullptr; }
    juce::AudioPluginInstance* getPlugin() const noexcept override { return plugin.get(); }
    bool isBypassed() const noexcept override { return bypass.load(); }
    void setBypassed (bool on) noexcept override { bypass.exchange (on); }
    juce::uint32 lastProcessedMs() const noexcept override { return lastProcessed.load(); }
    void setOnClosing (std::function<void()> callback) override { onClosing = std::move (callback); }

private:
    void takeOut (bool announce);
    void restore (const juce::String& pluginFile, const juce::String& state, bool bypassOn,
                  juce::AudioPluginFormatManager& formats, std::function<void()> done);
    void checkFault();

    glimmerkey::hosting::SpinSlotLock slotLock;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::String name, file;
    juce::AudioBuffer<float> scratch;
    double sampleRate = 44100.0;
    int blockSize = 512;
    std::atomic<bool> prepared { false };
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
    std::atomic<std::int64_t> loadGeneration { 0 };
    std::atomic<bool> faulted { false };
    std::atomic<std::uintptr_t> faultAddress { 0 };
    /** A restored element kept while its generator waits for the user's approval. */
    std::unique_ptr<juce::XmlElement> placeholder;
    glimmerkey::hosting::SlotFaultWatch faultWatch { [this] { checkFault(); } };

    JUCE_DECLARE_NON_COPYABLE (MidiGeneratorSlot)
};
