// A picture file from outside (a playhead picture the settings name, a news picture): the one
// guarded reader every raster picture goes through, then a scaled copy as the playhead draws it.
// Read a second time as the playhead reads it, with an animated GIF's frames kept: each frame
// within the limits, their canvases together within the bytes allowed.
#include "support/FuzzJuce.h"

#include "files/picture/PictureReader.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = glimmerkey::files::readPicture (data, size);
    if (read.ok())
    {
        if (read.image.getWidth() > 4096 || read.image.getHeight() > 4096)
            __builtin_trap(); // past the limits the reader promises
        read.image.rescaled (juce::jmin (16, read.image.getWidth()), juce::jmin (16, read.image.getHeight()));
    }
    else if (read.problem.isEmpty())
        __builtin_trap(); // a refusal always says why

    glimmerkey::files::PictureLimits animated;
    animated.maxAnimationBytes = 8u * 1024u * 1024u;
    const auto frames = glimmerkey::files::readPicture (data, size, animated);
    if (frames.ok() != read.ok())
        __builtin_trap(); // keeping the frames never changes whether the picture opens
    std::size_t canvases = 0;
    for (const auto& frame : frames.frames)
    {
        if (! frame.image.isValid() || frame.image.getWidth() > 4096 || frame.image.getHeight() > 4096 || frame.delayMs < 0)
            __builtin_trap();
        canvases += (std::size_t) frame.image.getWidth() * (std::size_t) frame.image.getHeight() * 4u;
    }
    if (canvases > animated.maxAnimationBytes)
        __builtin_trap(); // past the frames' budget
    return 0;
}
