// The state JUCE's VST3 host keeps for a plug-in: a document of its own whose "IComponent"
// element holds the plug-in's own state block, base-64 encoded.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace glimmerkey::test
{
/** A plug-in's own state as JUCE's VST3 host keeps it (what the host's instance restores). */
inline juce::MemoryBlock asVst3HostState (const juce::MemoryBlock& pluginState)
{
    juce::XmlElement host ("VST3PluginState");
    host.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (host, block);
    return block;
}

/** The plug-in's own state inside what JUCE's VST3 host keeps; empty when there is none. */
inline juce::MemoryBlock pluginStateInVst3HostState (const juce::MemoryBlock& hostState)
{
    const auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    const auto* component = host != nullptr ? host->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock pluginState;
    if (component == nullptr || ! pluginState.fromBase64Encoding (component->getAllSubText()))
        return {};
    return pluginState;
}
} // namespace glimmerkey::test
