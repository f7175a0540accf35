// A chop preset file (".gkchop") as the chop dialog reads it, and the text it would write back.
#include "support/FuzzJuce.h"

#include "dialogs/chop/ChopPresetFile.h"
#include "dialogs/chop/ChopRhythms.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey::dialogs;
    const auto read = parseChopPreset (glimmerkey::fuzz::textOf (data, size));
    if (read.preset)
    {
        chopPresetText (*read.preset);
        chopSliceCuts (read.preset->slices, read.preset->speed);
        chopRhythmSlices (builtInChopRhythms().front().rhythm, read.preset->speed, read.preset->rate);
    }
    return 0;
}
