#pragma once

#include "hosting/scanner/PluginEntry.h"

namespace glimmerkey::hosting
{
/** quick_scan.cache: the quick scan's last result, valid while the scan folders and their top
    levels stay as they were (the folder signature). Every outcome of a read leaves its "[scan]"
    line in the breadcrumb log. */
struct QuickScanCache
{
    static constexpr const char* header = "GLIMMERKEY_QUICK_V2";

    /** "quick-v2", then per folder a line feed, its path in lower case, "@" and its last-write
        time in ms (0 when unreadable). */
    static juce::String signature (const juce::Array<juce::File>& folders);

    /** Reads the cache into `out` (appending). With `checkSignature` a different signature refuses
        it. Entries whose bundle is gone are dropped. True when at least one entry was kept. */
    static bool read (const juce::String& signature, PluginEntryList& out, bool checkSignature);

    static bool write (const juce::String& signature, const PluginEntryList& entries);
};
} // namespace glimmerkey::hosting
