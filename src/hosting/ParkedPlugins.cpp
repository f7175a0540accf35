#include "hosting/ParkedPlugins.h"

#include "hosting/PluginDescriptionCache.h"

#include <dlfcn.h>
#include <mutex>
#include <vector>

namespace glimmerkey::hosting
{
namespace
{
struct Park
{
    std::mutex mutex;
    std::vector<juce::AudioPluginInstance*> instances;
    std::vector<juce::AudioProcessorGraph::Node*> nodes;
};

/** Never destroyed, not even at exit. */
Park& storage()
{
    static auto* p = new Park();
    return *p;
}

/** A parked instance's code must stay mapped for good, whatever closes its module later (the
    framework's module cache does at shutdown): its threads and timers may still run it. */
void pinModuleOf (juce::AudioProcessor* processor)
{
    auto* instance = dynamic_cast<juce::AudioPluginInstance*> (processor);
    if (instance == nullptr)
        return;
    const auto binary = PluginDescriptionCache::binaryOf (instance->getPluginDescription().fileOrIdentifier);
    dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
} // namespace

void ParkedPlugins::park (std::unique_ptr<juce::AudioPluginInstance> instance)
{
    if (instance == nullptr)
        return;
    pinModuleOf (instance.get());
    auto& p = storage();
    const std::lock_guard<std::mutex> lock (p.mutex);
    p.instances.push_back (instance.release());
}

void ParkedPlugins::park (juce::AudioProcessorGraph::Node::Ptr node)
{
    if (node == nullptr)
        return;
    node->incReferenceCount(); // the park's own reference, never given back
    pinModuleOf (node->getProcessor());
    auto& p = storage();
    const std::lock_guard<std::mutex> lock (p.mutex);
    p.nodes.push_back (node.get());
}

int ParkedPlugins::count()
{
    auto& p = storage();
    const std::lock_guard<std::mutex> lock (p.mutex);
    return (int) (p.instances.size() + p.nodes.size());
}
} // namespace glimmerkey::hosting
