/*
 * Turns a bundle's path into a running instance in three steps: check that it exists, list its
 * plug-ins, create the first. Each step that fails sets `error` and returns null.
 */
#include "PluginLoading.h"

namespace glimmerkey::testhost
{
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::AudioPluginFormatManager& formats, const juce::File& bundle,
                                                       double sampleRate, int blockSize, juce::String& error)
{
    if (! bundle.exists())
    {
        error = "no such file: " + bundle.getFullPathName();
        return nullptr;
    }
    juce::OwnedArray<juce::PluginDescription> found;
    // Other registered formats are passed over, so a file that just one of them knows counts as
    // having no plug-in.
    for (auto* format : formats.getFormats())
        if (format->getName() == juce::VST3PluginFormat::getFormatName())
            format->findAllTypesForFile (found, bundle.getFullPathName());
    if (found.isEmpty())
    {
        error = "no VST3 plug-in in " + bundle.getFullPathName();
        return nullptr;
    }
    auto plugin = formats.createPluginInstance (*found[0], sampleRate, blockSize, error);
    if (plugin == nullptr)
    {
        // A reason the format gave is kept; this text stands in for an empty one.
        if (error.isEmpty())
            error = "the plug-in in " + bundle.getFullPathName() + " would not load";
        return nullptr;
    }
    plugin->enableAllBuses();
    return plugin;
}
} // namespace glimmerkey::testhost
