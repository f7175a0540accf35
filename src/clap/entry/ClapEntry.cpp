// The plug-in library's one exported symbol: the CLAP entry with its plug-in factory.
#include "clap/ClapPlugin.h"
#include "clap/ClapPluginTypes.h"

#include <cstring>

// Only its address is used here: ClapPlugin takes it as its ProcessorFactory and can build the
// processor itself.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
// The nullptr ends the list, as no length is passed.
const char* const features[] { "note-effect", "stereo", nullptr };

const clapabi::PluginDescriptor descriptor {
    clapabi::abiVersion,
    "com.brantwell.glimmerkey",
    JucePlugin_Name,
    JucePlugin_Manufacturer,
    "",
    "",
    "",
    JucePlugin_VersionString,
    "Piano-roll sketches with expression, played as MIDI",
    features,
};

uint32_t pluginCount (const clapabi::PluginFactory*)
{
    return 1;
}

const clapabi::PluginDescriptor* pluginDescriptor (const clapabi::PluginFactory*, uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}

// The host owns the result and frees it through Plugin::destroy, which deletes the ClapPlugin.
// Null arguments, a host older than 1.0 or a foreign id give nullptr.
const clapabi::Plugin* createPlugin (const clapabi::PluginFactory*, const clapabi::Host* host, const char* pluginId)
{
    if (host == nullptr || pluginId == nullptr || ! clapabi::isCompatible (host->clapVersion)
        || std::strcmp (pluginId, descriptor.id) != 0)
        return nullptr;
    return (new ClapPlugin (host, &descriptor, createPluginFilter))->clapPlugin();
}

const clapabi::PluginFactory factory { pluginCount, pluginDescriptor, createPlugin };

bool entryInit (const char* pluginPath)
{
    return pluginPath != nullptr;
}

void entryDeinit() {}

const void* entryGetFactory (const char* factoryId)
{
    return factoryId != nullptr && std::strcmp (factoryId, clapabi::pluginFactoryId) == 0 ? &factory : nullptr;
}
} // namespace

// A host looks the symbol up by this exact name: extern "C" keeps it unmangled and gives the
// constant external linkage, and the attribute exports it even if symbols are hidden by default.
extern "C" __attribute__ ((visibility ("default"))) const clapabi::PluginEntry clap_entry {
    clapabi::abiVersion,
    entryInit,
    entryDeinit,
    entryGetFactory,
};
