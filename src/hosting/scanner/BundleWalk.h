#pragma once

#include "hosting/scanner/PluginEntry.h"

#include <atomic>
#include <functional>
#include <set>
#include <string>

namespace glimmerkey::hosting
{
/** The deep scan's walk: every VST3 or Audio Unit bundle at most four folders below a scan
    folder, once per bundle name and format. Bundles are never descended into, and a folder
    reached twice (through a link) is walked once, so a link loop ends. */
class BundleWalk
{
public:
    using Classify = std::function<void (PluginEntry&)>;

    BundleWalk (const std::atomic<bool>& closingFlag, Classify classifyNewBundle)
        : closing (closingFlag), classify (std::move (classifyNewBundle))
    {
    }

    /** Walks one folder at `depth` (a scan folder's children are at depth 0), appending new
        bundles to `list`. */
    void scanFolder (const juce::File& folder, int depth, PluginEntryList& list);

    static constexpr int maxDepth = 4;

    /** The product's own bundles are never listed: the plug-in must not host itself. */
    static bool isOwnBundle (const juce::String& baseName);

private:
    const std::atomic<bool>& closing;
    Classify classify;
    std::set<juce::String> seenKeys;
    std::set<std::string> walkedFolders;
};
} // namespace glimmerkey::hosting
