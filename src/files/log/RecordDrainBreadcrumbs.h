#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::files
{
/** A plain-text log of what happens to recorded takes (the record drain and the controller-take
    finishing write one line per step), kept only while "Record raw and simplified" is on. Lines
    are "HH:MM:SS text" with CR LF; past 1 MiB the log starts again from a "(rotated)" line.
    Message thread; failures are ignored and the next call tries again. */
struct RecordDrainBreadcrumbs
{
    static constexpr juce::int64 maxBytes = 1048576;

    /** `writeRecordDrainBreadcrumb`: appends a line when the preference is on. */
    static void write (const juce::String& text);

    /** The same into a given file, whatever the preference (the writer and tests). */
    static void writeTo (const juce::File& log, const juce::String& text, juce::Time now);

    /** "record_drain_breadcrumbs.log" in the per-user data folder. */
    static juce::File logFile();
};
} // namespace glimmerkey::files
