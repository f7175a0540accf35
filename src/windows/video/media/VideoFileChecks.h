#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::windows
{
/** True for an existing regular file this process may read. A sketch can name any path: a named
    pipe or a device would block the first read for ever, so only regular files are opened. */
bool isReadableRegularFile (const juce::File& file);

/** The file a remembered path names; no file for a path that is not absolute here (a path saved
    on Windows, say). */
juce::File videoFileAt (const juce::String& path);

/** The name of a remembered path: the text after its last '/' or '\\' (a path saved on another
    system still shows its name), the whole text when it has neither. */
juce::String videoFileName (const juce::String& path);
} // namespace glimmerkey::windows
