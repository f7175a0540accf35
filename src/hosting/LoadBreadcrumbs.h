#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::hosting
{
/** "plugin_load_breadcrumbs.log" in the product's data folder: one time-stamped line per step of
    a plug-in load, so that the last line written before a crash names the step that crashed.
    Appends are serialised across threads; every lone line feed is written as CR LF. */
struct LoadBreadcrumbs
{
    static juce::File logFile();

    /** The load writer's line: "%H:%M:%S.mmm", two spaces, the text. The first line this writer
        writes to a log (per process) first replaces a log larger than 2 MiB by the single line
        "(rotated - older breadcrumbs discarded)". */
    static void append (const juce::String& text);

    /** Another writer's line ("[host]", "[scan]" and the window's steps): "%H:%M:%S" followed by the
        text as given. Never rotates the log. */
    static void appendTimed (const juce::String& text);
    /** The same with a time taken once for a run of lines, so the steps of one action share it. */
    static void appendTimed (const juce::String& text, juce::Time at);

    /** The size past which the load writer rotates the log. */
    static constexpr juce::int64 rotationSize = 2097152;
};

/** The load writer's breadcrumb (see LoadBreadcrumbs::append). Any thread. */
inline void appendLoadBreadcrumb (const juce::String& text)
{
    LoadBreadcrumbs::append (text);
}
} // namespace glimmerkey::hosting
