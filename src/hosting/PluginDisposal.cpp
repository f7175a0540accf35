#include "hosting/PluginDisposal.h"

#include "hosting/PluginLoopEntries.h"
#include "platform/PostFromAnyThread.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace glimmerkey::hosting
{
namespace
{
struct KeptPlugin
{
    const juce::AudioProcessor* plugin = nullptr;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::AudioProcessorGraph::Node::Ptr node;
};

struct Disposal
{
    std::mutex mutex;
    std::map<const juce::AudioProcessor*, int> holds;
    std::vector<KeptPlugin> kept;
};

/** Never destroyed: plug-ins still kept at exit are left to the process's end rather than
    destroyed after the framework (and the plug-ins' modules) went. */
Disposal& disposal()
{
    static auto* d = new Disposal();
    return *d;
}

std::atomic<int> disposalsHandedOver { 0 };

/** Keeps the plug-in when an editor of it waits; false when nobody holds it. */
bool keepIfHeld (KeptPlugin& plugin)
{
    auto& d = disposal();
    const std::lock_guard<std::mutex> lock (d.mutex);
    if (d.holds.count (plugin.plugin) == 0)
        return false;
    d.kept.push_back (std::move (plugin));
    return true;
}

/** Keeps the plug-in for its waiting editors or destroys it, on this thread. */
void releaseOnThisThread (KeptPlugin plugin)
{
    const PluginLoopEntries::WhileDestroying loopEntries;
    KeptPlugin entry = std::move (plugin);
    keepIfHeld (entry); // what is not kept goes with the entry, here, inside the loop guard
}

/** A plug-in on its way to the message thread. Whatever it still holds when it goes without
    having been delivered stays alive for the rest of the process. */
struct PluginHandover
{
    KeptPlugin plugin;

    ~PluginHandover()
    {
        if (plugin.instance != nullptr)
            (void) plugin.instance.release();
        if (plugin.node != nullptr)
            plugin.node->incReferenceCount(); // never given back
        --disposalsHandedOver;
    }
};

/** Inside a host the framework shuts down on the host's thread once the plug-in's own message
    thread has stopped, and that thread told the loop to stop on its way: from then on every post
    is refused, and the framework's VST3 instance, whose destructor posts its clean-up to the
    message thread and waits for it, would wait for good (the host hangs on quit). Nothing else
    runs the framework any more, so the thread that shuts it down becomes its message thread
    before a plug-in is destroyed there. A loop that still runs keeps its own message thread. */
void standAsMessageThreadOnceTheLoopStopped()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager != nullptr && manager->hasStopMessageBeenSent() && ! manager->isThisTheMessageThread())
        manager->setCurrentThreadAsMessageThread();
}

bool disposalOffTheMessageThread()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && ! manager->isThisTheMessageThread();
}

void releaseOnTheMessageThread (KeptPlugin plugin)
{
    if (! disposalOffTheMessageThread())
    {
        releaseOnThisThread (std::move (plugin));
        return;
    }
    ++disposalsHandedOver;
    auto handover = std::make_shared<PluginHandover>();
    handover->plugin = std::move (plugin);
    // A message that cannot be posted is deleted here, and with it the handover, which then keeps
    // the plug-in alive rather than destroying it on this thread.
    platform::postFromAnyThread ([handover] {
        KeptPlugin plugin;
        std::swap (plugin, handover->plugin);
        releaseOnThisThread (std::move (plugin));
    });
}
} // namespace

void PluginDisposal::holdForEditor (const juce::AudioProcessor* plugin)
{
    if (plugin == nullptr)
        return;
    auto& d = disposal();
    const std::lock_guard<std::mutex> lock (d.mutex);
    ++d.holds[plugin];
}

void PluginDisposal::editorDeleted (const juce::AudioProcessor* plugin)
{
    if (plugin == nullptr)
        return;
    std::vector<KeptPlugin> doomed;
    {
        auto& d = disposal();
        const std::lock_guard<std::mutex> lock (d.mutex);
        const auto hold = d.holds.find (plugin);
        if (hold == d.holds.end() || --hold->second > 0)
            return;
        d.holds.erase (hold);
        const auto mine = std::stable_partition (d.kept.begin(), d.kept.end(),
                                                 [plugin] (const auto& k) { return k.plugin != plugin; });
        std::move (mine, d.kept.end(), std::back_inserter (doomed));
        d.kept.erase (mine, d.kept.end());
    }
    if (doomed.empty())
        return;
    // The last editor of a kept plug-in is deleted as the framework shuts down (its posted
    // deletion never ran), on whichever thread the host shuts it down on.
    standAsMessageThreadOnceTheLoopStopped();
    // Destroyed outside the lock: a plug-in's destructor may unload another one.
    const PluginLoopEntries::WhileDestroying loopEntries;
    doomed.clear();
}

void PluginDisposal::dispose (std::unique_ptr<juce::AudioPluginInstance> plugin)
{
    if (plugin == nullptr)
        return;
    KeptPlugin entry;
    entry.plugin = plugin.get();
    entry.instance = std::move (plugin);
    releaseOnTheMessageThread (std::move (entry));
}

void PluginDisposal::dispose (juce::AudioProcessorGraph::Node::Ptr node)
{
    if (node == nullptr)
        return;
    KeptPlugin entry;
    entry.plugin = node->getProcessor();
    entry.node = std::move (node);
    releaseOnTheMessageThread (std::move (entry));
}

int PluginDisposal::keptCount()
{
    auto& d = disposal();
    const std::lock_guard<std::mutex> lock (d.mutex);
    return (int) d.kept.size();
}

int PluginDisposal::handedOverCount()
{
    return disposalsHandedOver.load();
}

bool PluginDisposal::isHeld (const juce::AudioProcessor* plugin)
{
    auto& d = disposal();
    const std::lock_guard<std::mutex> lock (d.mutex);
    return d.holds.count (plugin) != 0;
}
} // namespace glimmerkey::hosting
