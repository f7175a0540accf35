// An LFO preset file (".gklfop") as the LFO dialog reads it, and the card the preset panel builds.
#include "support/FuzzJuce.h"

#include "dialogs/lfo/LfoPresetFile.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey::dialogs;
    const auto read = parseLfoPreset (glimmerkey::fuzz::textOf (data, size));
    if (read.preset)
    {
        lfoPresetSummary (*read.preset);
        buildPresetThumbnail (*read.preset);
    }
    return 0;
}
