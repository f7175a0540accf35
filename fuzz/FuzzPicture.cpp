// A picture file from outside (a playhead picture the settings name, a news picture): the one
// guarded reader every raster picture goes through, then a scaled copy as the playhead draws it.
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
    return 0;
}
