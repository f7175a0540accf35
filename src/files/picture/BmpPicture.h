#pragma once

#include "files/picture/PictureHeader.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>

namespace glimmerkey::files
{
/** Windows bitmaps (JUCE has no BMP reader; SDL decodes the pixels): uncompressed rows of 1, 4 or
    8 bits through a palette, 16 bits (5-5-5, or the masks of BI_BITFIELDS), 24 bits and 32 bits
    (BGRX, or the masks of BI_BITFIELDS, with alpha when a mask names it), bottom-up or top-down.
    RLE and embedded JPEG or PNG data are refused.

    The header scan reads the file and info headers only and fails (`valid` false) when the pixel
    rows the header declares do not fit in the bytes or the layout is one of those refused. */
PictureHeader scanBmpHeader (const std::uint8_t* data, std::size_t size) noexcept;

/** Decodes a bitmap whose header scanned valid; an invalid image for anything else. */
juce::Image decodeBmpPicture (const std::uint8_t* data, std::size_t size);
} // namespace glimmerkey::files
