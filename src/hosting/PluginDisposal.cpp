#include "hosting/PluginDisposal.h"

#include "hosting/PluginLoopEntries.h"

#include <algorithm>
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
    // Destroyed outside the lock: a plug-in's destructor may unload another one.
    const PluginLoopEntries::WhileDestroying loopEntries;
    doomed.clear();
}

void PluginDisposal::dispose (std::unique_ptr<juce::AudioPluginInstance> plugin)
{
    if (plugin == nullptr)
        return;
    const PluginLoopEntries::WhileDestroying loopEntries;
    KeptPlugin entry;
    entry.plugin = plugin.get();
    entry.instance = std::move (plugin);
    keepIfHeld (entry); // what is not kept goes with the entry, here
}

void PluginDisposal::dispose (juce::AudioProcessorGraph::Node::Ptr node)
{
    if (node == nullptr)
        return;
    const PluginLoopEntries::WhileDestroying loopEntries;
    KeptPlugin entry;
    entry.plugin = node->getProcessor();
    entry.node = std::move (node);
    keepIfHeld (entry);
}

int PluginDisposal::keptCount()
{
    auto& d = disposal();
    const std::lock_guard<std::mutex> lock (d.mutex);
    return (int) d.kept.size();
}

bool PluginDisposal::isHeld (const juce::AudioProcessor* plugin)
{
    auto& d = disposal();
    const std::lock_guard<std::mutex> lock (d.mutex);
    return d.holds.count (plugin) != 0;
}
} // namespace glimmerkey::hosting
