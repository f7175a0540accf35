#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace glimmerkey::hosting
{
/** Per plug-in file, the description its last successful scan produced, so a later load of the
    same unchanged file skips the scan. One XML file per path in "plugin_cache" in the product's
    data folder, named after the path's 64-bit hash (signed decimal).

    An entry is used only for the path it was written for, and only while the plug-in's binary
    (inside a bundle: the module file the loader opens) keeps the size and modification time it
    had: a VST3 bundle is a folder, and a folder's size never changes when its plug-in does. */
struct PluginDescriptionCache
{
    static juce::File folder();
    static juce::File fileFor (const juce::String& pluginPath);

    /** The file the loader opens for a plug-in path: the module inside a bundle, else the path. */
    static juce::File binaryOf (const juce::String& pluginPath);

    static void write (const juce::String& pluginPath, const juce::PluginDescription& description);

    /** The cached description, or none. An entry whose binary changed is deleted. */
    static std::optional<juce::PluginDescription> read (const juce::String& pluginPath);
};
} // namespace glimmerkey::hosting
