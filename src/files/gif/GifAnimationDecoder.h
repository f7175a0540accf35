#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <vector>

namespace glimmerkey::files
{
/** One frame of an animated picture: the whole canvas after the frame was drawn, and how long it
    shows. */
struct GifFrame
{
    juce::Image image;
    int delayMs = 100;
};

/** Limits that keep a hostile GIF from exhausting memory: the canvas is copied once per frame. */
struct GifLimits
{
    static constexpr int maxSide = 16384;
    /** All frames together (4 bytes per canvas pixel per frame); later frames are left out. */
    static constexpr std::size_t maxFrameBytes = 512u * 1024u * 1024u;
    static constexpr int maxFrames = 10000;
};

/** Decodes every frame of a GIF held in memory into full-canvas images with their display times
    (graphic-control delays, transparency, disposal modes 2 and 3, interlaced rows), through
    giflib. Malformed data never fails loudly: a bad header gives false, a block that does not fit
    ends the walk with the frames appended so far, and an image whose codes do not decode shows the
    rows read before the fault while the walk goes on after its data. Returns true
    when at least one frame was appended. At most `maxFrames` frames are decoded (a still picture
    takes the first). */
bool decodeGifAnimation (const void* data, std::size_t size, std::vector<GifFrame>& frames, int maxFrames = GifLimits::maxFrames);

/** The display row of each stored row of an image `height` rows high (interlaced order when
    `interlaced`). */
std::vector<int> gifDisplayRows (int height, bool interlaced);

/** A graphic-control delay in hundredths of a second as shown: 0 is 100 ms, below 20 ms is 20 ms. */
int gifDelayMs (int hundredths) noexcept;
} // namespace glimmerkey::files
