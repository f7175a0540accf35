#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace glimmerkey::pianoroll
{
/** The pixel size a PNG, GIF or JPEG file declares in its header, read before anything is
    decoded; nothing when the header is not one of those or is cut short.

    JUCE 7's image readers decode the whole picture before they report its size, so a small file
    that declares a huge picture would allocate gigabytes first; the three header layouts are read
    here only to refuse such a file before decoding. */
std::optional<juce::Point<int>> imageHeaderSize (const juce::MemoryBlock& bytes);
} // namespace glimmerkey::pianoroll
