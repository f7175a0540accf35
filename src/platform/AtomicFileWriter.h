#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::platform
{
/** Writes a whole file through a temporary file beside it and renames it into place, so a
    reader never sees half a file and a failed write leaves the old file untouched. */
struct AtomicFileWriter
{
    /** Returns false (and leaves `target` as it was) when any step fails. */
    static bool writeText (const juce::File& target, const juce::String& text);
    static bool writeBytes (const juce::File& target, const void* data, size_t numBytes);
};
} // namespace glimmerkey::platform
