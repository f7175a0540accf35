#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::platform
{
/** The folders the plug-in keeps its files in. On Linux the per-user data folder is
    ~/.config/Glimmerkey and the documents folder is ~/Documents/Glimmerkey (or the user's
    own documents folder). Every getter creates its folder on demand; a folder that cannot be
    created falls back to a folder under the temporary folder and says so once in the log. */
struct AppFolders
{
    /** Per-user application data: settings.json, caches, diagnostic logs. */
    static juce::File userData();

    /** "Glimmerkey" under the user's documents: sketches, presets, voice profiles. */
    static juce::File documents();

    /** The system's temporary folder (renders, self-test output). */
    static juce::File temporary();

    /** A folder of this user's own under temporary(), "Glimmerkey-<uid>", made with mode 0700
        (renders, drag-out files). Shared temporary folders let another user plant a link under
        a fixed name; a folder that is a link or belongs to someone else is never used: the
        fallback is "tmp" under userData(). */
    static juce::File privateTemporary();

    /** A named sub-folder of userData() or documents(), created on demand. */
    static juce::File userDataSub (const juce::String& name);
    static juce::File documentsSub (const juce::String& name);

    /** Points every folder at `root` (tests); an empty file restores the real folders. */
    static void overrideRootForTesting (const juce::File& root);

    /** Makes sure `folder` exists; when it cannot be created returns `fallbackName` under the
        temporary folder instead and logs the reason. */
    static juce::File ensureFolder (const juce::File& folder, const juce::String& fallbackName);
};
} // namespace glimmerkey::platform
