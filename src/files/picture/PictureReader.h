#pragma once

#include "files/gif/GifAnimationDecoder.h"
#include "files/picture/PictureHeader.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace glimmerkey::files
{
/** What a caller lets an outside picture cost. */
struct PictureLimits
{
    juce::int64 maxBytes = 10 * 1024 * 1024;
    int maxSide = 4096;
    juce::int64 maxPixels = 16 * 1024 * 1024;
    /** A progressive JPEG costs a pass over the whole picture per scan. */
    int maxJpegScans = 100;
    /** Above 0: every frame of an animated GIF is kept, as long as their canvases together stay
        within this many bytes (later frames are left out); 0 keeps the first frame only. */
    std::size_t maxAnimationBytes = 0;
};

/** A decoded picture, or why there is none in words a user can act on. */
struct PictureRead
{
    juce::Image image;
    juce::String problem;
    /** An animated GIF's frames, the first of them `image`, when the limits asked for them and
        there are two or more; empty otherwise. */
    std::vector<GifFrame> frames;

    bool ok() const noexcept { return image.isValid(); }
};

/** The one way a picture from outside (a file the user chose or named in the settings, a
    download) becomes a juce::Image: a PNG, JPEG, GIF (its first frame) or BMP within the limits,
    checked by scanPictureHeader before anything is decoded, and decoded by libpng's simplified
    reader, by libjpeg with an error handler that jumps out as libjpeg requires, by giflib and by
    the bitmap reader of BmpPicture.h.

    JUCE's own readers are never given outside bytes: over Debian's libpng and libjpeg their error
    handlers return where those libraries need a jump (a damaged file ends the process), they size
    a GIF from the frame descriptor after a check could only see the screen, and their GIF reader
    indexes before its buffer. */
PictureRead readPicture (const void* data, std::size_t size, const PictureLimits& limits = {});

/** readPicture of a file's bytes; a larger file than the limits allow is not read at all. */
PictureRead readPictureFile (const juce::File& file, const PictureLimits& limits = {});
} // namespace glimmerkey::files
