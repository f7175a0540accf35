// An LFO wave file (".gkwav") and a saved shape (".gkshape") as the LFO dialog reads them.
#include "support/FuzzJuce.h"

#include "dialogs/lfo/LfoShapeFiles.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey::dialogs;
    const auto read = parseWave (glimmerkey::fuzz::textOf (data, size));
    if (read.ok())
        makeShapeThumbnail (convertSavedShape (read.points, true, false, -1.0, 1.0), false, juce::Colours::limegreen);

    // The shape library reads its folder; one file with the same bytes.
    static const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                   .getChildFile ("gk-fuzz-shapes-" + juce::String (juce::Time::currentTimeMillis()));
    folder.createDirectory();
    folder.getChildFile ("Shape 01.gkshape").replaceWithData (data, size);
    listSavedShapes (folder);
    return 0;
}
