#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::hosting
{
/** The folders the scanner looks in. */
struct ScanFolders
{
    /** The system's VST3 folders: "~/.vst3" when it exists, then "/usr/lib/vst3" and
        "/usr/local/lib/vst3" always. */
    static juce::Array<juce::File> defaults();

    /** defaults() followed by the user's "customScanPaths" of `preferences` in their stored order
        (no duplicate is removed). */
    static juce::Array<juce::File> fromPreferences (const prefs::Preferences& preferences);

    /** A folder's children (files and folders, hidden ones too) sorted by file name, so every walk
        meets them in the same order; empty when it cannot be listed. */
    static juce::Array<juce::File> sortedChildren (const juce::File& folder);
};
} // namespace glimmerkey::hosting
