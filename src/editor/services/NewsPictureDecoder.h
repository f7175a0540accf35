#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::editor
{
/** The one place where a picture from the network becomes a juce::Image. The bytes must be at
    most 2 MiB and a PNG, JPEG or GIF whose header names at most 4096 x 4096 pixels (a small file
    may announce a picture that would take gigabytes once decoded). PNG and JPEG are decoded by
    libpng's and libjpeg's own error-checked paths, GIF by the project's giflib reader: JUCE's
    loaders over the system's libpng and libjpeg return from their error handlers where those
    libraries forbid it, so a cut or corrupt file crashes them. An invalid image for anything
    that does not decode. */
juce::Image decodeNewsPicture (const void* data, size_t size);

/** The width and height a PNG, JPEG or GIF header announces; false when the bytes are none of
    those or the header is cut short. */
bool readPictureHeaderSize (const juce::uint8* data, size_t size, int& width, int& height);
} // namespace glimmerkey::editor
