#include "hosting/SynthHost.h"

#include "hosting/AudioFaultReport.h"
#include "hosting/LoadBreadcrumbs.h"
#include "hosting/LoadDeadman.h"
#include "hosting/MessageThreadAccess.h"
#include "hosting/ParkedPlugins.h"
#include "hosting/PluginDisposal.h"
#include "hosting/PluginLoopEntries.h"
#include "hosting/PluginPreparation.h"
#include "hosting/PluginTrust.h"
#include "platform/FaultGuard.h"

using namespace glimmerkey;
using hosting::appendLoadBreadcrumb;
using platform::FaultGuard;

namespace
{
using NodeID = juce::AudioProcessorGraph::NodeID;
} // namespace

SynthHost::SynthHost()
{
    FaultGuard::install();
    formatManager.addFormat (new juce::VST3PluginFormat());
    graph.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    createIoNodes();
    fold.prepare (2, 0);
    blockMidi.ensureSize (65536);
}

SynthHost::~SynthHost()
{
    timerFence.close();
    stopTimer();
    alive->store (false);
    if (loadToken.isNotEmpty())
        hosting::LoadDeadman::disarm (loadToken);
    waitForAudioThread (2000);

    std::vector<ScanWorker> workers;
    {
        const std::lock_guard<std::mutex> lock (workersLock);
        workers.swap (scanWorkers);
    }
    for (auto& worker : workers)
        if (worker.thread.joinable())
            worker.thread.join();

    graph.suspendProcessing (true);
    {
        const hosting::PluginLoopEntries::WhileDestroying loopEntries;
        unload();
        graph.clear();
    }

    for (auto& node : faultedNodes)
        hosting::ParkedPlugins::park (node);
    faultedNodes.clear();
    // Instruments the audio thread may still be inside are not destroyed under it either; the
    // others go on the message thread, like every removed instrument.
    const bool audioStillInside = gate.inFlight() != nullptr || gate.hasSharedCallers();
    for (auto& node : deferredNodes)
    {
        if (audioStillInside)
            hosting::ParkedPlugins::park (node);
        else
            hosting::PluginDisposal::dispose (std::move (node));
    }
    deferredNodes.clear();
    stopTimer();
}

void SynthHost::setOutputSettings (const std::atomic<int>* outputMode, const std::atomic<bool>* multiChannel) noexcept
{
    outputModeSource = outputMode;
    multiChannelSource = multiChannel;
}

void SynthHost::createIoNodes()
{
    using IO = juce::AudioProcessorGraph::AudioGraphIOProcessor;
    graph.addNode (std::make_unique<IO> (IO::midiInputNode), NodeID { midiInputNodeId });
    graph.addNode (std::make_unique<IO> (IO::audioOutputNode), NodeID { audioOutputNodeId });
}

//==============================================================================
bool SynthHost::waitForAudioThread (int timeoutMs)
{
    return gate.closeAndWait (timeoutMs);
}

void SynthHost::prepareToPlay (double newSampleRate, int newBlockSize)
{
    const hosting::MessageThreadAccess onMessageThread (loaded.load());
    const bool left = waitForAudioThread (500);
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    blockSize = juce::jmax (1, newBlockSize);
    prepared.store (true);
    graph.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    fold.prepare (fold.outputs(), blockSize);
    blockMidi.ensureSize (65536);

    if (! loaded.load())
        return;
    if (! left)
    {
        // The audio thread is stuck inside the instrument: prepare it once it has left.
        preparePending = true;
        startTimer (50);
        return;
    }
    preparePlugin();
}

/** Prepares the installed instrument at the host's rate and size (message thread, gate closed),
    then reopens the gate. A crash inside is handled like one during processing. */
void SynthHost::preparePlugin()
{
    preparePending = false;
    auto* instance = getHostedInstance();
    if (instance == nullptr || audioFaulted.load())
        return;
    const auto result = FaultGuard::run ([&] { hosting::preparePlugin (*instance, sampleRate, blockSize); });
    if (result.faulted)
    {
        faultAddress.store (result.codeAddress);
        faultPhase = FaultPhase::prepareToPlay;
        audioFaulted.store (true);
        startTimer (50);
        return;
    }
    gate.open (instance);
    startTimer (200);
}

void SynthHost::releaseResources()
{
    const hosting::MessageThreadAccess onMessageThread (loaded.load());
    const bool left = waitForAudioThread (500);
    if (auto* instance = getHostedInstance(); instance != nullptr && left && ! audioFaulted.load())
        instance->releaseResources();
    prepared.store (false);
}

//==============================================================================
void SynthHost::processBlock (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi) noexcept
{
    render (audio, midi, true);
}

void SynthHost::renderBlock (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi) noexcept
{
    render (audio, midi, false);
}

void SynthHost::render (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi, bool realtime) noexcept
{
    /** Publishes the call in the gate for exactly as long as this block runs. A faulted
        instrument is never entered. The audio thread only borrows the instrument the gate
        publishes and holds no reference to it: a removal waits for it to leave (or defers the
        instrument), so it never lets go of, or frees, one. */
    struct Visit
    {
        Visit (hosting::AudioGate& g, bool faulted) noexcept
            : gate (g), entered (! faulted), instance (entered ? g.enter() : nullptr)
        {
        }
        ~Visit()
        {
            if (entered)
                gate.leave();
        }
        hosting::AudioGate& gate;
        const bool entered;
        juce::AudioProcessor* const instance;
    } visit (gate, audioFaulted.load());

    if (visit.instance == nullptr)
    {
        audio.clear();
        return;
    }
    auto& instance = *visit.instance;
    if (instance.isSuspended())
    {
        audio.clear();
        return;
    }
    instance.setPlayHead (playHead);

    const int n = audio.getNumSamples();
    if (n <= 0)
    {
        audio.clear();
        return;
    }

    if (realtime)
    {
        for (int left = warmupSamples.load(); left > 0; left = warmupSamples.load())
            if (warmupSamples.compare_exchange_weak (left, juce::jmax (left - n, 0)))
            {
                audio.clear();
                return;
            }
    }

    // Blocks longer than the prepared size go in chunks the instrument was prepared for.
    const int chunk = juce::jmax (1, blockSize);
    for (int start = 0; start < n; start += chunk)
    {
        const int length = juce::jmin (chunk, n - start);
        fillBlockMidi (midi, start, length, start + length >= n);
        if (! renderChunk (instance, audio, start, length))
        {
            audio.clear (start, n - start);
            return;
        }
    }
}

void SynthHost::fillBlockMidi (const juce::MidiBuffer& midi, int start, int length, bool last) noexcept
{
    blockMidi.clear();
    const bool first = start == 0;
    if (first)
    {
        const int members = pendingMpeMembers.exchange (-1);
        if (members >= 0)
        {
            // An MPE configuration message for the lower zone, then the null parameter number.
            blockMidi.addEvent (juce::MidiMessage::controllerEvent (1, 101, 0), 0);
            blockMidi.addEvent (juce::MidiMessage::controllerEvent (1, 100, 6), 0);
            blockMidi.addEvent (juce::MidiMessage::controllerEvent (1, 6, members & 127), 0);
            blockMidi.addEvent (juce::MidiMessage::controllerEvent (1, 101, 127), 0);
            blockMidi.addEvent (juce::MidiMessage::controllerEvent (1, 100, 127), 0);
        }
    }
    // Events before the block go at its start, events past its end on its last sample.
    for (const auto metadata : midi)
    {
        int position = metadata.samplePosition;
        if (position < start)
        {
            if (! first)
                continue;
            position = start;
        }
        else if (position >= start + length)
        {
            if (! last)
                break;
            position = start + length - 1;
        }
        blockMidi.addEvent (metadata.data, metadata.numBytes, position - start);
    }
}

bool SynthHost::renderChunk (juce::AudioProcessor& instance, juce::AudioBuffer<float>& audio, int start,
                             int length) noexcept
{
    const int c = audio.getNumChannels();
    FaultGuard::Result result;

    if (c < fold.outputs())
    {
        auto* view = fold.view (length);
        if (view == nullptr)
            return false;
        view->clear();
        result = FaultGuard::run ([&] { instance.processBlock (*view, blockMidi); });
        if (! result.faulted)
        {
            hosting::HostedOutputFold::foldInto (audio, start, *view);
            return true;
        }
    }
    else
    {
        // A view of this chunk's part of the buffer: fewer than 32 channels need no allocation.
        juce::AudioBuffer<float> part (audio.getArrayOfWritePointers(), c, start, length);
        part.clear();
        result = FaultGuard::run ([&] { instance.processBlock (part, blockMidi); });
        if (! result.faulted)
            return true;
    }

    faultAddress.store (result.codeAddress);
    faultPhase = FaultPhase::processBlock;
    audioFaulted.store (true);
    return false;
}

//==============================================================================
void SynthHost::setPendingMpeMembers (int memberCount)
{
    if (loaded.load())
        pendingMpeMembers.store (juce::jlimit (0, 15, memberCount));
}

bool SynthHost::setHostedParameter (int index, float value) noexcept
{
    if (audioFaulted.load())
        return false;
    auto* instance = gate.enterShared();
    if (instance == nullptr)
        return false;
    bool reached = false;
    const auto& parameters = instance->getParameters();
    if (index >= 0 && index < parameters.size())
    {
        const auto result = FaultGuard::run ([&] { parameters[index]->setValue (value); });
        reached = ! result.faulted;
    }
    gate.leaveShared();
    return reached;
}

//==============================================================================
juce::String SynthHost::loadedPluginName() const
{
    const juce::ScopedLock lock (graph.getCallbackLock());
    return pluginNode != nullptr ? loadedDescription.name : juce::String();
}

std::pair<juce::PluginDescription, juce::MemoryBlock> SynthHost::loadedPluginSnapshot() const
{
    const juce::ScopedLock lock (graph.getCallbackLock());
    std::pair<juce::PluginDescription, juce::MemoryBlock> snapshot;
    auto* instance = getHostedInstance();
    if (instance == nullptr)
        return snapshot;
    snapshot.first = loadedDescription;
    if (! audioFaulted.load())
        FaultGuard::run ([&] { instance->getStateInformation (snapshot.second); });
    return snapshot;
}

juce::AudioPluginInstance* SynthHost::getHostedInstance() const noexcept
{
    return pluginNode != nullptr ? dynamic_cast<juce::AudioPluginInstance*> (pluginNode->getProcessor()) : nullptr;
}

int SynthHost::getPluginLatencySamples() const noexcept
{
    auto* instance = getHostedInstance();
    return instance != nullptr ? instance->getLatencySamples() : 0;
}

juce::AudioProcessorEditor* SynthHost::createHostedEditor()
{
    auto* instance = getHostedInstance();
    // An instance whose editor crashed once is not asked again: what it left behind is unknown.
    if (instance == nullptr || audioFaulted.load() || instance == editorFaultedInstance)
        return nullptr;

    // The framework's own editor lock guards the check and the creation (createEditorIfNeeded).
    if (instance->getActiveEditor() != nullptr)
        return nullptr;
    hosting::PluginLoopEntries::watch(); // the editor puts the instrument's descriptors on the loop
    // Asking a VST3 whether it has an editor already makes its view: both calls can crash.
    juce::AudioProcessorEditor* editor = nullptr;
    const auto result = FaultGuard::run ([&] {
        if (instance->hasEditor())
            editor = instance->createEditorIfNeeded();
    });
    if (result.faulted)
    {
        editorFaultedInstance = instance;
        hosting::LoadBreadcrumbs::appendTimed ("  [EDITOR-AV] '" + instance->getName() + "' faulted while making its editor");
        return nullptr;
    }
    return editor;
}

//==============================================================================
void SynthHost::unload()
{
    ++generation;
    loadPending.store (false);
    restoring = false;
    dropPlaceholder();
    removePlugin();
}

void SynthHost::removePlugin()
{
    ++removals;
    if (onPluginRemoving)
        onPluginRemoving();
    learn.detach();
    loaded.store (false);
    slotActive.store (false);

    const bool left = waitForAudioThread (500);
    const hosting::PluginLoopEntries::WhileDestroying loopEntries;
    graph.suspendProcessing (true);
    {
        const juce::ScopedLock lock (graph.getCallbackLock());
        if (pluginNode != nullptr)
        {
            auto node = std::move (pluginNode);
            // The graph lets go first: the reference handed over below is then the last one (but
            // for a deferred one, which the message thread's timer drops), so a removal on a
            // host's thread never destroys the instrument there.
            graph.clear();
            createIoNodes();
            if (audioFaulted.load())
                faultedNodes.push_back (std::move (node));
            else
            {
                if (! left)
                {
                    deferredNodes.push_back (node);
                    startTimer (50);
                }
                // An editor of the instrument may still wait for its posted deletion: the
                // instrument then stays until that editor is gone.
                hosting::PluginDisposal::dispose (std::move (node));
            }
        }
        audioFaulted.store (false);
        preparePending = false;
        loadedDescription = juce::PluginDescription();
        loadedFilePath = {};
        if (fold.outputs() != 2)
            fold.prepare (2, prepared.load() ? blockSize : 0);
    }
    graph.suspendProcessing (false);
}

//==============================================================================
void SynthHost::releaseDeferredNodes()
{
    auto* inside = gate.inFlight();
    if (gate.hasSharedCallers())
        return;
    const hosting::PluginLoopEntries::WhileDestroying loopEntries;
    deferredNodes.erase (std::remove_if (deferredNodes.begin(), deferredNodes.end(),
                                         [inside] (const auto& node) { return node->getProcessor() != inside; }),
                         deferredNodes.end());
}

void SynthHost::timerCallback()
{
    const hosting::TimerCallbackFence::Visit visit (timerFence);
    if (! visit)
        return;
    releaseDeferredNodes();

    if (preparePending && gate.inFlight() == nullptr && ! audioFaulted.load())
        preparePlugin();

    if (audioFaulted.load() && pluginNode != nullptr)
        reportFault();

    if (deferredNodes.empty() && pluginNode == nullptr)
        stopTimer();
}

/** Writes the crash into the breadcrumbs and the dead-man file, unloads the instrument (it stays
    in memory for good) and tells the window. */
void SynthHost::reportFault()
{
    const auto name = loadedDescription.name;
    const auto file = loadedDescription.fileOrIdentifier;
    const auto call = faultPhase == FaultPhase::prepareToPlay ? "prepareToPlay" : "processBlock";
    hosting::AudioFaultReport::record (name, file, call, faultAddress.load(), sampleRate, blockSize, fold.outputs());
    hosting::LoadDeadman::recordCrash (name, file);
    unload();
    if (onAudioFault)
        onAudioFault (name);
}
