#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::hosting
{
/** The scanner's files in the product's data folder and how it writes and logs. */
struct ScanFiles
{
    static juce::File quickScanCache();
    static juce::File scanResultsCache();
    static juce::File fxCache();

    /** Replaces a file with text whose lines end in CR LF, through a temporary file beside it;
        up to five attempts 100 ms apart. True when the new file is in place. */
    static bool replaceWithText (const juce::File& target, const juce::String& text);

    /** The text with every line end (CR LF, LF or CR) written as CR LF. */
    static juce::String withCrLf (const juce::String& text);

    /** One "[scan]" line in the load breadcrumb log. */
    static void log (const juce::String& message);

    /** Outside text read as a file's lines (any line end), empty when missing or over `maxBytes`. */
    static juce::StringArray readLines (const juce::File& file, juce::int64 maxBytes);

    /** The largest cache file read: far beyond any real plug-in collection. */
    static constexpr juce::int64 maxCacheBytes = 64 * 1024 * 1024;
};
} // namespace glimmerkey::hosting
