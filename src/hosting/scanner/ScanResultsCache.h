#pragma once

#include "hosting/scanner/PluginEntry.h"

namespace glimmerkey::hosting
{
/** scan_results.cache: the deep scan's last list, one "tier|name|path|note|AU-or-VST3" line per
    entry. Linux names and paths may hold '|' or line breaks, which would split a line: in the
    text fields '%', '|', CR and LF are written as %25, %7C, %0D and %0A, and only those four
    sequences are read back (an older file's other '%' texts stay as they are). */
struct ScanResultsCache
{
    /** The entries of the file, classified by nobody yet; an empty list for a missing file. */
    static PluginEntryList read();
    static bool write (const PluginEntryList& entries);

    static juce::String escapeField (const juce::String& text);
    static juce::String unescapeField (const juce::String& text);
};
} // namespace glimmerkey::hosting
