#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::hosting
{
/** The scan sentinel of a plug-in file: an empty-looking file "scan_<hash>.inflight" in the
    product's data folder that exists only while the file is being scanned in-process. Finding it
    when a scan starts means the previous scan of that file crashed the process.

    It holds the id of the process that scans. A scan of the same file already running in this
    process, or in another live process, is not a crash: the new scan goes ahead and leaves the
    other scan's sentinel alone. */
struct ScanSentinel
{
    /** "scan_" + the path's 64-bit hash in lower-case hex without leading zeros + ".inflight". */
    static juce::File fileFor (const juce::String& pluginPath);

    enum class Start
    {
        scanning,      ///< go ahead; end() must follow
        crashedBefore  ///< the previous scan crashed: the sentinel was deleted, skip this attempt
    };

    static Start begin (const juce::String& pluginPath);
    static void end (const juce::String& pluginPath);
};
} // namespace glimmerkey::hosting
