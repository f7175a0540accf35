// A news picture's bytes, as downloaded or read from the picture cache.
#include "support/FuzzJuce.h"

#include "editor/services/NewsPictureDecoder.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    glimmerkey::editor::decodeNewsPicture (data, size);
    return 0;
}
