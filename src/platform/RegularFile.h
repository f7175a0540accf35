#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::platform
{
/** Whether `file` is a regular file (after links), checked without opening it. Opening a FIFO
    waits until something writes into it, and a device gives bytes for ever: a path a file, a
    sketch or a kit names is read only when this holds. */
bool isRegularFile (const juce::File& file);
} // namespace glimmerkey::platform
