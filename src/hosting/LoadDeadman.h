#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::hosting
{
/** "plugin_load_inflight.deadman" in the product's data folder: it exists while an instrument is
    being created and installed, so a process that dies there leaves it behind and the next restore
    of a state that names that instrument refuses to load it again automatically.

    The file holds four lines joined by CR LF: the instrument's name, its file, the local time the
    load began (ISO 8601 with milliseconds and offset) and the load's token (32 hex digits). While a
    load runs a fifth line holds the id of the process that writes it: one file serves every process
    of the user, and a file that a live process is still loading under is not a crash mark. A crash
    the process survived is recorded in the four-line form. */
struct LoadDeadman
{
    static juce::File file();

    /** A fresh random token: a version-4 UUID as 32 lower-case hex digits. */
    static juce::String newToken();

    static void addTokenInFlight (const juce::String& token);
    /** True when the token is not empty and belongs to a load under way in this process. */
    static bool isTokenInFlight (const juce::String& token);

    /** Writes the file for a load that begins now. */
    static void arm (const juce::String& name, const juce::String& pluginFile, const juce::String& token);

    /** The load ended: forgets the token, and deletes the file when its token is this one. */
    static void disarm (const juce::String& token);

    /** A crash during the load was caught: forgets the token and leaves the file as a crash mark. */
    static void keepAsCrashMark (const juce::String& token);

    /** A loaded instrument crashed and the process survived: writes a crash mark for it. */
    static void recordCrash (const juce::String& name, const juce::String& pluginFile);

    enum class RestoreVerdict
    {
        proceed,
        refuse
    };

    /** Before a restore loads an instrument: refuses (deleting the file) when the file is a crash
        mark naming this instrument's name or file; deletes a stale mark of another instrument;
        leaves a file of a load still under way (here or in another live process). */
    static RestoreVerdict checkBeforeRestore (const juce::String& name, const juce::String& pluginFile);
};
} // namespace glimmerkey::hosting
