#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::hosting
{
/** Which plug-in files may be loaded without asking the user. A saved state or sketch file names
    its plug-ins by path, and opening a stranger's sketch must not make the process open a binary
    from wherever that file points: a restore loads a plug-in on its own only when it lies inside
    one of the VST3 folders (the standard ones and the user's own scan paths) or is one the
    scanner found or the user chose in this session. A plug-in that crashed in this session is
    never loaded automatically again. */
struct PluginTrust
{
    /** The standard VST3 folders followed by the user's scan paths. */
    static juce::Array<juce::File> vst3Folders();

    /** Message thread. */
    static bool isKnown (const juce::String& pluginPath);

    /** A plug-in the user chose or the scanner found: known from now on (any thread). */
    static void remember (const juce::String& pluginPath);

    /** A plug-in that crashed: restores ask the user again before they load it (any thread). */
    static void markFaulted (const juce::String& pluginPath);

    /** The absolute path with "." and ".." segments resolved, or empty for a relative path. */
    static juce::String normalise (const juce::String& pluginPath);

    static void resetForTesting();
};
} // namespace glimmerkey::hosting
