// The GIF decoder's whole walk over an animation: every frame, disposal and transparency.
#include "support/FuzzJuce.h"

#include "files/gif/GifAnimationDecoder.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    std::vector<glimmerkey::files::GifFrame> frames;
    glimmerkey::files::decodeGifAnimation (data, size, frames);
    return 0;
}
