#pragma once

#include "hosting/AudioGate.h"
#include "hosting/HostedOutputFold.h"
#include "hosting/HostedParameterLearn.h"
#include "hosting/HostedSynthControls.h"
#include "hosting/TimerCallbackFence.h"
#include "platform/PreparedReply.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

/** The hosted instrument: one VST3 instrument for the processor. The processor's MIDI drives it
    block by block and its audio comes back into the processor's buffer.

    The instrument is owned by a processing graph (with a MIDI input and an audio output node) that
    holds its connections; audio does not run through the graph. The audio thread calls the
    instrument itself, through an audio gate and inside a fault guard. Everything that can stop the
    instrument from being called (removal, a new load, a fault) closes the gate first and waits a
    bounded time for the audio thread to leave. The host prepares and releases the instrument
    itself, on the message thread with the gate closed (the graph would do it asynchronously and
    let the audio thread into an instrument that is being prepared). An instrument that faulted, or
    that the audio thread did not leave in time, is unplugged but never destroyed while it may
    still run; one that faulted is never called or destroyed again.

    Loading runs in steps (SynthHostLoading.cpp): the description cache or a scan on a worker, then
    the creation and installation on the message thread, with breadcrumbs, a scan sentinel and a
    dead-man file around the parts that can crash. The saved state, recent paths, default-preset
    quirks and parameter learn are in SynthHostState.cpp. Final, so the audio thread's calls on it
    stay direct. */
class SynthHost final : public juce::Timer, public glimmerkey::hosting::HostedSynthControls
{
public:
    /** A load's outcome on the message thread: success, or false and a message for the user. */
    using Completion = std::function<void (bool success, const juce::String& error)>;
    using LearnGestureListener = glimmerkey::hosting::HostedParameterLearn::GestureListener;

    SynthHost();
    ~SynthHost() override;

    //==============================================================================
    /** Called at the start of every removal of the instrument, on the removing thread. */
    std::function<void()> onPluginRemoving;
    /** Called (message thread) after an instrument that crashed was unloaded, with its name. */
    std::function<void (const juce::String& name)> onAudioFault;
    /** A restored state names an instrument that is neither under the VST3 folders nor known from
        a scan or a choice of the user: it stays a placeholder until approvePendingRestore(). */
    std::function<void (const juce::String& name, const juce::String& path)> onRestoreNeedsApproval;

    /** The processor's output mode (1 = one channel with a pitch wheel) and multi-channel switch,
        read when a load installs an instrument. */
    void setOutputSettings (const std::atomic<int>* outputMode, const std::atomic<bool>* multiChannel) noexcept;

    //==============================================================================
    /** Any thread; off the message thread it holds the message manager's lock. */
    void prepareToPlay (double sampleRate, int blockSize);
    void releaseResources();
    void setPlayHead (juce::AudioPlayHead* newPlayHead) noexcept { playHead = newPlayHead; }

    /** Audio thread: renders the instrument into the buffer from the MIDI. Right after a load the
        first two seconds come out silent without calling the instrument (many instruments are not
        settled yet). Allocation-free and lock-free; a crash inside the instrument is caught. */
    void processBlock (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi) noexcept;

    /** The offline render's call (audio export, scan layers): as processBlock, without the warm-up
        silence, which belongs to live playback. */
    void renderBlock (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi) noexcept;

    //==============================================================================
    bool isLoaded() const noexcept override { return loaded.load(); }
    /** The loaded instrument's name, empty when none (read under the host's lock). */
    juce::String loadedPluginName() const override;
    juce::AudioPluginInstance* getHostedInstance() const noexcept;
    /** The loaded instrument's description and current state, read together under the host's
        lock (what a second instance of it needs); empty description when none is loaded. A crashed
        instrument is not asked for its state. Message thread. */
    std::pair<juce::PluginDescription, juce::MemoryBlock> loadedPluginSnapshot() const;
    int getPluginLatencySamples() const noexcept;
    juce::AudioPluginFormatManager& getFormatManager() noexcept override { return formatManager; }
    juce::String getLoadedFilePath() const { return loadedFilePath; }
    double getSampleRate() const noexcept { return sampleRate; }
    int getBlockSize() const noexcept { return blockSize; }
    bool isPrepared() const noexcept { return prepared.load(); }
    int getOutputChannels() const noexcept { return fold.outputs(); }

    /** The instrument's editor (owned by the caller), or null when it has none, already shows one
        or crashed while creating it. */
    juce::AudioProcessorEditor* createHostedEditor();

    /** Queues an MPE configuration message (member count clamped to 0..15) for the next block that
        reaches the instrument; nothing when none is loaded. */
    void setPendingMpeMembers (int memberCount);
    /** The member count waiting for the next block (-1: none). */
    int getPendingMpeMembers() const noexcept { return pendingMpeMembers.load(); }

    /** Any thread (host automation of a macro): sets a parameter of the instrument through the
        audio gate, so a removal can never free it under the call. False when it did not reach one. */
    bool setHostedParameter (int index, float value) noexcept;

    //==============================================================================
    /** Cancels every load under way and removes the instrument. */
    void unload();
    void removePlugin();
    /** Closes the audio gate and waits (at most `timeoutMs`) until the audio thread is out of the
        instrument. */
    bool waitForAudioThread (int timeoutMs);

    /** Loads the instrument in a VST3 file (the user's choice). The completion runs once on the
        message thread, unless a newer load, an unload or the host's end overtakes this one. */
    void loadPluginFromFile (const juce::String& path, Completion done);

    /** Creates and installs the instrument a description names (message thread). */
    void loadPlugin (const juce::PluginDescription& description, std::int64_t forGeneration, Completion done);

    //==============================================================================
    /** The "HostedPlugin" element (none when it would hold nothing). While a restored element is
        kept as a placeholder (its instrument missing, refused or waiting for the user), that
        element, unchanged. Any thread. */
    std::unique_ptr<juce::XmlElement> saveState() const;

    /** Reloads the instrument a "HostedPlugin" element names, then its state (message thread).
        The element is kept as a placeholder until its state has been applied. */
    void restoreState (const juce::XmlElement& element);

    /** Keeps a restored element without loading it (the state chose another instrument). */
    void keepAsPlaceholder (const juce::XmlElement& element);

    /** Forgets a kept placeholder: the user switched the instrument or started afresh. */
    void dropPlaceholder();
    bool hasPlaceholder() const;

    /** The user agreed to load the instrument a restore kept waiting: loads it with its state. */
    bool approvePendingRestore();
    /** The instrument a restore keeps waiting for the user's approval ("" when none). */
    juce::String pendingApprovalPath() const;

    void addRecentPath (const juce::String& path);
    juce::StringArray getRecentPaths() const { return recentPaths; }

    void applyDefaultPresetQuirks (const juce::String& pluginName);

    void startLearn() override;
    int pollLearn (juce::String& nameOut) override;
    int finishLearn (juce::String& nameOut) override;
    int finishLearnWith (int index, juce::String& nameOut);

    //==============================================================================
    std::atomic<bool> loadPending { false };
    std::atomic<int> loadCounter { 0 };
    /** True while an instrument is installed and takes part in processing. */
    std::atomic<bool> slotActive { false };

    /** The audio thread is inside the instrument right now (for tests and diagnostics). */
    bool isAudioThreadInside() const noexcept { return gate.inFlight() != nullptr; }
    int deferredCount() const noexcept { return (int) deferredNodes.size(); }
    int faultedCount() const noexcept { return (int) faultedNodes.size(); }

    void timerCallback() override;

private:
    struct ScanRequest;
    struct ScanWorker
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    enum class FaultPhase
    {
        processBlock,
        prepareToPlay
    };

    void render (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi, bool realtime) noexcept;
    bool renderChunk (juce::AudioProcessor& instance, juce::AudioBuffer<float>& audio, int start, int length) noexcept;
    void fillBlockMidi (const juce::MidiBuffer& midi, int start, int length, bool last) noexcept;
    void createIoNodes();
    void preparePlugin();
    bool finishLoad (std::unique_ptr<juce::AudioPluginInstance>& instance, const juce::PluginDescription& description,
                     std::int64_t forGeneration, std::uint64_t removalsBefore);
    /** Nothing unloaded, replaced or chose another instrument since the load took its ticket. */
    bool loadStillWanted (std::int64_t forGeneration, std::uint64_t removalsBefore) const noexcept;
    void completeCreation (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String& error,
                           const juce::PluginDescription& description, std::int64_t forGeneration,
                           const juce::String& token, Completion done);
    void scanPluginFile (ScanRequest& request);
    void reapFinishedWorkers();
    void startScanWorker (const juce::String& path, Completion done, std::int64_t forGeneration, glimmerkey::platform::PreparedReply givenUp);
    Completion wrapFileCompletion (const juce::String& path, std::int64_t forGeneration, Completion done);
    /** Posts a step of the load of `forGeneration`; a post given up for lack of memory posts
        `givenUp` instead, which ends the load. */
    void postToMessageThread (std::int64_t forGeneration, std::function<void()> job, const glimmerkey::platform::PreparedReply& givenUp);
    /** Made on the message thread before a load starts: the load ends (loadPending drops) and
        `done` hears that the memory ran short, should a step's post be given up. */
    glimmerkey::platform::PreparedReply loadGivenUp (std::int64_t forGeneration, Completion done);
    void releaseDeferredNodes();
    void reportFault();
    void continueRestore (const juce::XmlElement& element, const juce::PluginDescription& description);

    //==============================================================================
    juce::String loadToken;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
    std::mutex workersLock;
    std::mutex scanLock;
    std::vector<ScanWorker> scanWorkers;
    std::atomic<std::int64_t> generation { 0 };
    /** Raised by every removal of the instrument (any thread). */
    std::atomic<std::uint64_t> removals { 0 };

    juce::AudioProcessorGraph graph;
    juce::AudioPluginFormatManager formatManager;
    const juce::uint32 midiInputNodeId = 1;
    const juce::uint32 audioOutputNodeId = 2;
    juce::uint32 pluginNodeId = 100;
    juce::uint32 lastNodeId = 100;
    juce::AudioProcessorGraph::Node::Ptr pluginNode;
    std::atomic<bool> loaded { false };

    /** A host may destroy the host on its own thread while the timer's callback runs. */
    glimmerkey::hosting::TimerCallbackFence timerFence;
    glimmerkey::hosting::AudioGate gate;
    std::vector<juce::AudioProcessorGraph::Node::Ptr> deferredNodes;
    std::atomic<bool> audioFaulted { false };
    std::atomic<std::uintptr_t> faultAddress { 0 };
    FaultPhase faultPhase = FaultPhase::processBlock;
    std::vector<juce::AudioProcessorGraph::Node::Ptr> faultedNodes;
    /** The instance whose editor crashed while being made: never asked for one again. */
    const juce::AudioPluginInstance* editorFaultedInstance = nullptr;

    juce::AudioPlayHead* playHead = nullptr;
    juce::PluginDescription loadedDescription;
    double sampleRate = 44100.0;
    int blockSize = 512;
    std::atomic<bool> prepared { false };
    bool preparePending = false;
    std::atomic<int> warmupSamples { 0 };
    glimmerkey::hosting::HostedOutputFold fold;
    juce::MidiBuffer blockMidi;
    std::atomic<int> pendingMpeMembers { -1 };

    juce::StringArray recentPaths;
    juce::String loadedFilePath;
    const std::atomic<int>* outputModeSource = nullptr;
    const std::atomic<bool>* multiChannelSource = nullptr;
    bool restoring = false;
    glimmerkey::hosting::HostedParameterLearn learn;

    /** A restored "HostedPlugin" element kept until its instrument is loaded and its state applied. */
    mutable std::mutex placeholderLock;
    std::unique_ptr<juce::XmlElement> placeholder;
    std::unique_ptr<juce::PluginDescription> awaitingApproval;

    JUCE_DECLARE_NON_COPYABLE (SynthHost)
};
