// Loading a hosted instrument: from a file through the description cache or a scan on a worker,
// then the creation and installation on the message thread. Plug-ins are foreign code that can
// crash the process while they are scanned or set up, so every step leaves a breadcrumb and the
// risky parts are fenced by a scan sentinel, a dead-man file and fault guards.
#include "hosting/SynthHost.h"

#include "hosting/LoadBreadcrumbs.h"
#include "hosting/LoadDeadman.h"
#include "hosting/ParkedPlugins.h"
#include "hosting/PluginDisposal.h"
#include "hosting/PluginPreparation.h"
#include "hosting/PluginDescriptionCache.h"
#include "hosting/PluginModuleAccess.h"
#include "hosting/PluginTrust.h"
#include "hosting/ScanSentinel.h"
#include "platform/AppFolders.h"
#include "platform/FaultGuard.h"
#include "platform/PostFromAnyThread.h"

#include <new>
#include <utility>

using namespace glimmerkey;
using hosting::appendLoadBreadcrumb;
using platform::FaultGuard;
using NodeID = juce::AudioProcessorGraph::NodeID;

/** What a scan worker needs: it touches the host only through these and posted messages. */
struct SynthHost::ScanRequest
{
    SynthHost* host = nullptr;
    std::shared_ptr<std::atomic<bool>> alive;
    juce::String path;
    juce::AudioPluginFormatManager* formats = nullptr;
    Completion done;
    std::int64_t generation = 0;
    /** Ends the load when its way back to the message thread was given up. */
    platform::PreparedReply givenUp;
};

namespace
{
const juce::String memoryShortMessage = "There was not enough memory to finish loading the instrument. Close what you can spare and load it again.";

const juce::String sentinelHitMessage =
    "This plugin crashed while being scanned last time.\n\nThe scan was skipped to protect your session. Loading it "
    "again will retry once - if it keeps crashing, the plugin may need an update from its manufacturer.";

juce::String noPluginMessage (const juce::String& path)
{
    const juce::String bullet = juce::String::charToString ((juce::juce_wchar) 0x2022);
    return "No plugins found in the selected file.\n\nFile: " + path + "\n\nPossible causes:\n" + bullet
           + " The file may be corrupted or incomplete\n" + bullet
           + " It may be an AU/AAX plugin (Glimmerkey supports VST3 on Windows)\n" + bullet
           + " Try re-downloading the plugin from the manufacturer\n\nIf the plugin works in your DAW, try:\n"
             "  Settings > Add scan path > browse to the folder containing the .vst3";
}

/** Lists the plug-in types in a file, trying each format in turn. Runs on the message thread. */
void findTypesInFile (juce::AudioPluginFormatManager& formats, const juce::String& path,
                      juce::OwnedArray<juce::PluginDescription>& found)
{
    // First pass: each format inside a guard that survives any fault in the plug-in's code.
    bool crashed = false;
    for (auto* format : formats.getFormats())
    {
        bool threw = false;
        FaultGuard::Result result;
        {
            const std::lock_guard<std::recursive_mutex> modules (hosting::PluginModuleAccess::lock());
            result = FaultGuard::run (
                [&] {
                    try
                    {
                        format->findAllTypesForFile (found, path);
                    }
                    catch (...)
                    {
                        threw = true;
                    }
                },
                FaultGuard::Catches::anyFault);
        }
        crashed = crashed || result.faulted;
        if (result.faulted || threw)
            found.clear();
        if (! found.isEmpty())
            break;
    }

    // Second pass, unguarded, through a plug-in list of its own. Not after a caught crash:
    // the same code would run again without the guard and take the process down.
    if (found.isEmpty() && ! crashed)
    {
        try
        {
            for (auto* format : formats.getFormats())
            {
                juce::KnownPluginList list;
                const std::lock_guard<std::recursive_mutex> modules (hosting::PluginModuleAccess::lock());
                list.scanAndAddFile (path, true, found, *format);
                if (! found.isEmpty())
                    break;
            }
        }
        catch (...)
        {
        }
    }
}
} // namespace

//==============================================================================
void SynthHost::postToMessageThread (std::int64_t forGeneration, std::function<void()> job, const platform::PreparedReply& givenUp)
{
    const bool posted = platform::postFromAnyThread ([this, keepAlive = alive, forGeneration, job = std::move (job)] {
        if (keepAlive->load() && generation.load() == forGeneration)
            job();
    });
    if (! posted)
        givenUp.post();
}

platform::PreparedReply SynthHost::loadGivenUp (std::int64_t forGeneration, Completion done)
{
    return platform::PreparedReply ([this, keepAlive = alive, forGeneration, done = std::move (done)] {
        if (! keepAlive->load() || generation.load() != forGeneration)
            return;
        loadPending.store (false);
        if (done)
            done (false, memoryShortMessage);
    });
}

SynthHost::Completion SynthHost::wrapFileCompletion (const juce::String& path, std::int64_t forGeneration,
                                                     Completion done)
{
    return [this, keepAlive = alive, path, forGeneration, done = std::move (done)] (bool success,
                                                                                     const juce::String& error) {
        if (! keepAlive->load() || generation.load() != forGeneration)
            return;
        loadPending.store (false);
        if (success)
            addRecentPath (path);
        if (done)
            done (success, error);
    };
}

void SynthHost::loadPluginFromFile (const juce::String& path, Completion done)
{
    // Made first, while nothing waits yet: a load whose way back to the message thread is given
    // up for lack of memory ends with it, instead of pending for ever.
    auto givenUp = loadGivenUp (generation.load() + 1, done);
    const auto forGeneration = ++generation;
    restoring = false;
    reapFinishedWorkers();
    // The user chose this file: a kept placeholder makes way, and the file counts as known.
    dropPlaceholder();
    hosting::PluginTrust::remember (path);

    appendLoadBreadcrumb ("[0] Load-from-file requested: " + path);
    loadPending.store (true);

    if (const auto cached = hosting::PluginDescriptionCache::read (path))
    {
        appendLoadBreadcrumb ("[0a] Cached description hit ('" + cached->name + "') - binary scan skipped");
        auto wrapped = wrapFileCompletion (path, forGeneration, std::move (done));
        postToMessageThread (
            forGeneration, [this, description = *cached, forGeneration, wrapped] { loadPlugin (description, forGeneration, wrapped); },
            givenUp);
        return;
    }
    startScanWorker (path, std::move (done), forGeneration, std::move (givenUp));
}

void SynthHost::startScanWorker (const juce::String& path, Completion done, std::int64_t forGeneration, platform::PreparedReply givenUp)
{
    auto request = std::make_shared<ScanRequest>();
    request->host = this;
    request->alive = alive;
    request->path = path;
    request->formats = &formatManager;
    request->done = std::move (done);
    request->generation = forGeneration;
    request->givenUp = std::move (givenUp);

    ScanWorker worker;
    worker.finished = std::make_shared<std::atomic<bool>> (false);
    auto finished = worker.finished;
    const std::lock_guard<std::mutex> lock (workersLock);
    worker.thread = std::thread ([request, finished] {
        try
        {
            request->host->scanPluginFile (*request);
        }
        catch (const std::bad_alloc&)
        {
            // Out of the worker it would end the app: the load ends and says why.
            request->givenUp.post();
        }
        finished->store (true);
    });
    scanWorkers.push_back (std::move (worker));
}

/** Joins workers whose scan is over: a finished thread keeps its stack until it is joined. */
void SynthHost::reapFinishedWorkers()
{
    std::vector<ScanWorker> done;
    {
        const std::lock_guard<std::mutex> lock (workersLock);
        for (auto it = scanWorkers.begin(); it != scanWorkers.end();)
        {
            if (it->finished->load())
            {
                done.push_back (std::move (*it));
                it = scanWorkers.erase (it);
            }
            else
                ++it;
        }
    }
    for (auto& worker : done)
        if (worker.thread.joinable())
            worker.thread.join();
}

//==============================================================================
void SynthHost::scanPluginFile (ScanRequest& request)
{
    if (! request.alive->load())
        return;
    const auto path = request.path;
    const auto forGeneration = request.generation;
    auto done = request.done;

    if (hosting::ScanSentinel::begin (path) == hosting::ScanSentinel::Start::crashedBefore)
    {
        appendLoadBreadcrumb ("[0!] Sentinel hit - the previous scan of this plugin crashed the host; skipping this "
                              "attempt: "
                              + path);
        postToMessageThread (
            forGeneration,
            [this, done] {
                loadPending.store (false);
                if (done)
                    done (false, sentinelHitMessage);
            },
            request.givenUp);
        return;
    }

    juce::OwnedArray<juce::PluginDescription> found;
    {
        const std::lock_guard<std::mutex> scanning (scanLock);
        appendLoadBreadcrumb ("[0b] No cached description - scanning binary IN-PROCESS (unguarded on this OS): " + path);

        // The format opens the module and initialises its components on the message thread (the
        // framework's VST3 code asserts it, and plug-ins expect their host's main thread there);
        // this worker keeps the sentinel, the breadcrumbs and the one-scan-at-a-time order.
        const auto scan = [&] { findTypesInFile (*request.formats, path, found); };
        if (! hosting::PluginModuleAccess::runOnMessageThread (scan, request.alive))
        {
            if (! request.alive->load())
                return; // the host is going away: its sentinel stays, like a scan cut short
            // The scan's post was given up for lack of memory: it never ran, so the plug-in
            // did not crash, and the load ends and says why.
            hosting::ScanSentinel::end (path);
            request.givenUp.post();
            return;
        }

        appendLoadBreadcrumb ("[0c] Binary scan survived - " + juce::String (found.size()) + " description(s)");
        hosting::ScanSentinel::end (path);

        if (! found.isEmpty())
        {
            if (! request.alive->load())
                return;
            hosting::PluginDescriptionCache::write (path, *found[0]);
        }
    }

    if (! found.isEmpty())
    {
        auto wrapped = wrapFileCompletion (path, forGeneration, std::move (done));
        postToMessageThread (
            forGeneration, [this, description = *found[0], forGeneration, wrapped] { loadPlugin (description, forGeneration, wrapped); },
            request.givenUp);
        return;
    }
    postToMessageThread (
        forGeneration,
        [this, done, path] {
            loadPending.store (false);
            if (done)
                done (false, noPluginMessage (path));
        },
        request.givenUp);
}

//==============================================================================
void SynthHost::loadPlugin (const juce::PluginDescription& description, std::int64_t forGeneration, Completion done)
{
    if (! alive->load() || generation.load() != forGeneration)
        return;

    const auto token = hosting::LoadDeadman::newToken();
    platform::AppFolders::userData();
    hosting::LoadDeadman::addTokenInFlight (token);
    loadToken = token;
    hosting::LoadDeadman::arm (description.name, description.fileOrIdentifier, token);

    removePlugin();
    appendLoadBreadcrumb ("========== Loading plugin: '" + description.name + "' ==========");

    hosting::PluginModuleAccess::createInstanceAsync (
        formatManager, description, sampleRate, blockSize, alive,
        [this, description, forGeneration, token, done = std::move (done)] (
            std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String& error) mutable {
            completeCreation (std::move (instance), error, description, forGeneration, token, std::move (done));
        });
}

void SynthHost::completeCreation (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String& error,
                                  const juce::PluginDescription& description, std::int64_t forGeneration,
                                  const juce::String& token, Completion done)
{
    const auto finish = [token, &done] (bool success, const juce::String& text) {
        hosting::LoadDeadman::disarm (token);
        if (done)
            done (success, text);
    };

    if (generation.load() != forGeneration)
    {
        instance.reset();
        hosting::LoadDeadman::disarm (token);
        return;
    }
    if (instance == nullptr)
    {
        restoring = false;
        appendLoadBreadcrumb ("  [FAIL] createPluginInstanceAsync returned nullptr: " + error);
        finish (false, error);
        return;
    }

    appendLoadBreadcrumb ("  [1] Plugin instance created OK (" + juce::String (instance->getBusCount (false))
                          + " output buses, " + juce::String (instance->getBusCount (true)) + " input buses)");

    bool installed = false;
    FaultGuard::Result result;
    const auto removalsBefore = removals.load();
    graph.suspendProcessing (true);
    {
        const juce::ScopedLock lock (graph.getCallbackLock());
        result = FaultGuard::run ([&] { installed = finishLoad (instance, description, forGeneration, removalsBefore); });
    }
    graph.suspendProcessing (false);

    if (! result.faulted && ! loadStillWanted (forGeneration, removalsBefore))
    {
        // The slot changed while the instrument was being set up (finishLoad): this load's result
        // is dropped, and its completion never runs, like that of any load overtaken.
        hosting::PluginDisposal::dispose (std::move (instance));
        hosting::LoadDeadman::disarm (token);
        return;
    }
    if (installed && ! result.faulted)
    {
        appendLoadBreadcrumb ("  [8a] Calling success callback...");
        ++loadCounter;
        finish (true, {});
        appendLoadBreadcrumb ("  [8c] Success callback returned OK");
        return;
    }

    restoring = false;
    const auto failure = hosting::initialisationCrashMessage();
    if (result.faulted)
    {
        // The instrument's code crashed halfway through: it is never called or destroyed again,
        // and the dead-man file stays as its crash mark.
        faultAddress.store (result.codeAddress);
        audioFaulted.store (true);
        hosting::ParkedPlugins::park (std::move (instance));
        hosting::PluginTrust::markFaulted (description.fileOrIdentifier);
    }
    removePlugin();
    appendLoadBreadcrumb ("  [FAIL] Load callback failed or crashed (SEH caught)");
    if (result.faulted)
    {
        hosting::LoadDeadman::keepAsCrashMark (token);
        if (done)
            done (false, failure);
        return;
    }
    finish (false, failure);
}

bool SynthHost::loadStillWanted (std::int64_t forGeneration, std::uint64_t removalsBefore) const noexcept
{
    return alive->load() && generation.load() == forGeneration && removals.load() == removalsBefore;
}

/** Installs a created instrument (message thread, under the graph's lock). The instrument's own
    code runs in here (its buses, its preparation, the preset quirks' parameter), and foreign code
    may let messages run meanwhile: a modal loop of its own, or a host thread's call made through
    the message manager's lock. Such a message can unload the instrument, restore a state or choose
    another one; the graph's lock does not keep it out, as it is taken again on the same thread.
    So after each stretch of the instrument's code the load checks that the slot is still its own
    and otherwise installs nothing more, touching no node or instrument pointer it took before. */
bool SynthHost::finishLoad (std::unique_ptr<juce::AudioPluginInstance>& instance, const juce::PluginDescription& description,
                            std::int64_t forGeneration, std::uint64_t removalsBefore)
{
    auto& p = *instance;
    const int nativeOuts = p.getTotalNumOutputChannels();
    const int buses = p.getBusCount (false);
    appendLoadBreadcrumb ("  [2] Configuring output buses (nativeMaxOuts=" + juce::String (nativeOuts)
                          + ", buses=" + juce::String (buses) + ")...");
    if (buses <= 1)
    {
        if (auto* bus = p.getBus (false, 0))
        {
            bus->enable();
            if (bus->getCurrentLayout() != juce::AudioChannelSet::stereo())
                bus->setCurrentLayout (juce::AudioChannelSet::stereo());
        }
    }
    else
    {
        appendLoadBreadcrumb ("  [2b] Multi-bus: enabling all " + juce::String (buses) + " output buses");
        for (int i = 0; i < buses; ++i)
            p.getBus (false, i)->enable();
    }
    if (auto* input = p.getBus (true, 0))
        input->enable();
    const int outs = p.getTotalNumOutputChannels();
    const int ins = p.getTotalNumInputChannels();
    appendLoadBreadcrumb ("  [2c] Bus channels: before enable=" + juce::String (nativeOuts)
                          + " after enable: outs=" + juce::String (outs) + " ins=" + juce::String (ins));
    const int outputChannels = juce::jmax (2, nativeOuts, outs, ins);
    fold.prepare (outputChannels, prepared.load() ? blockSize : 0);
    if (prepared.load())
        hosting::preparePlugin (p, sampleRate, blockSize);
    if (! loadStillWanted (forGeneration, removalsBefore))
        return false; // the instance stays with the caller, which lets go of it

    appendLoadBreadcrumb ("  [3] Graph exclusively gated for node insertion...");
    if (graph.getNodeForId (NodeID { pluginNodeId }) != nullptr)
    {
        appendLoadBreadcrumb ("  [3b] Removing stale plugin node...");
        graph.removeNode (NodeID { pluginNodeId });
    }

    pluginNodeId = ++lastNodeId;
    appendLoadBreadcrumb ("  [4] Adding plugin to graph...");
    pluginNode = graph.addNode (std::move (instance), NodeID { pluginNodeId });
    if (pluginNode == nullptr)
    {
        appendLoadBreadcrumb ("  [FAIL] graph.addNode returned nullptr");
        return false;
    }
    // Held until the end: a removal while the instrument's code runs below cannot free the node
    // under this load.
    auto node = pluginNode;
    auto* hosted = node->getProcessor();

    loadedDescription = description;
    loadedFilePath = description.fileOrIdentifier;
    appendLoadBreadcrumb ("  [5] Connecting MIDI + audio...");
    using Connection = juce::AudioProcessorGraph::Connection;
    const auto midiChannel = juce::AudioProcessorGraph::midiChannelIndex;
    graph.addConnection (Connection { { NodeID { midiInputNodeId }, midiChannel }, { NodeID { pluginNodeId }, midiChannel } });
    for (int channel = 0; channel < 2; ++channel)
        graph.addConnection (Connection { { NodeID { pluginNodeId }, channel }, { NodeID { audioOutputNodeId }, channel } });
    warmupSamples.store ((int) (2.0 * sampleRate));

    appendLoadBreadcrumb ("  [6] Applying default preset...");
    const int outputMode = outputModeSource != nullptr ? outputModeSource->load() : 0;
    // Taken before the instrument's code runs: a restore made meanwhile sets its own.
    const bool restored = std::exchange (restoring, false);
    if (outputMode != 1 && ! restored)
        applyDefaultPresetQuirks (description.name);

    appendLoadBreadcrumb ("  [7] Sending MPE configuration...");
    if (! loadStillWanted (forGeneration, removalsBefore))
    {
        // Still installed when only a newer choice was made meanwhile: taken out again.
        if (pluginNode == node)
            removePlugin();
        hosting::PluginDisposal::dispose (std::move (node));
        return false;
    }
    const bool multiChannel = multiChannelSource != nullptr && multiChannelSource->load();
    pendingMpeMembers.store (outputMode == 1 || multiChannel ? 0 : 15);
    gate.open (hosted);
    startTimer (200);
    loaded.store (true);
    slotActive.store (true);

    appendLoadBreadcrumb (juce::String::fromUTF8 ("  [8] Load complete \xe2\x80\x94 success"));
    return true;
}
