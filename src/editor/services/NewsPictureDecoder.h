#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::editor
{
/** The news feed's picture limits over the project's one guarded picture reader
    (files::readPicture): at most 2 MiB, a PNG, JPEG or GIF of at most 4096 x 4096 pixels in
    every frame it declares. An invalid image for anything that does not decode. */
juce::Image decodeNewsPicture (const void* data, size_t size);

/** The width and height a PNG, JPEG or GIF header announces; false when the bytes are none of
    those or the header is cut short. */
bool readPictureHeaderSize (const juce::uint8* data, size_t size, int& width, int& height);
} // namespace glimmerkey::editor
