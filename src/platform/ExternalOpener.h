#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::platform
{
/** Opens a folder, a file or a web address with the desktop's handler (xdg-open). The target
    is passed as one argument to a child process; no shell ever sees it. */
struct ExternalOpener
{
    /** Returns false when the handler could not be started. */
    static bool openFolder (const juce::File& folder);
    static bool openUrl (const juce::String& url);

    /** Starts `argv[0]` with the given arguments, detached and reaped; no shell is involved. */
    static bool spawnDetached (const juce::StringArray& argv);
};
} // namespace glimmerkey::platform
