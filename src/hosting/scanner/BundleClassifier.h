#pragma once

#include "hosting/scanner/PluginEntry.h"

namespace glimmerkey::hosting
{
/** What a bundle's own files and the local effect list say about a plug-in that no guide and no
    column choice placed: an effect (tier 2, "Effect plugin") or unknown (tier 3). The local
    effect list (fx_cache.txt) is read once per scan. */
class BundleClassifier
{
public:
    /** With the current fx_cache.txt, if any. */
    BundleClassifier();
    explicit BundleClassifier (juce::StringArray fxCacheLines);

    /** Sets the entry's tier and note from its module description, then the effect list. */
    void classify (PluginEntry& entry) const;

    /** The module description's words name an effect and no instrument. */
    static bool moduleInfoNamesEffect (const juce::File& bundle);
    /** "Contents/Resources/moduleinfo.json", else "moduleinfo.json" in the bundle. */
    static juce::File moduleInfoFile (const juce::File& bundle);

    static constexpr const char* effectNote = "Effect plugin";
    /** A module description is a few kilobytes; a larger file is not one. */
    static constexpr juce::int64 maxModuleInfoBytes = 1024 * 1024;

private:
    bool effectListSaysEffect (const juce::String& bundlePath) const;

    juce::StringArray fxLines;
};
} // namespace glimmerkey::hosting
