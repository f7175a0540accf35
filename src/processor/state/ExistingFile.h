#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace glimmerkey::processor::state
{
/** The file a path from a saved state names, when the path is absolute and the file exists:
    a relative path would depend on the host's working folder. */
inline std::optional<juce::File> existingFile (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return std::nullopt;
    juce::File file (path);
    if (! file.existsAsFile())
        return std::nullopt;
    return file;
}
} // namespace glimmerkey::processor::state
