#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace glimmerkey::hosting
{
/** Where hosted plug-ins that crashed stay for the rest of the process: their calls were cut off
    halfway and may hold their locks, so destroying one (or even releasing it) could hang or crash.
    They are never called again either. */
struct ParkedPlugins
{
    static void park (std::unique_ptr<juce::AudioPluginInstance> instance);
    static void park (juce::AudioProcessorGraph::Node::Ptr node);
    static int count();
};
} // namespace glimmerkey::hosting
