// A chop rhythm file (a standard MIDI file in the rhythms folder) as the chop dialog reads it,
// and the rhythm laid over a note.
#include "support/FuzzJuce.h"

#include "dialogs/chop/ChopRhythms.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey::dialogs;
    if ((juce::int64) size > ChopRhythmLimits::maxFileBytes)
        return 0;
    const auto rhythm = readChopRhythmBytes (juce::MemoryBlock (data, size));
    std::vector<glimmerkey::model::PitchPoint> flat (2);
    flat[0].pitch = flat[1].pitch = 1.0;
    flat[1].time = 1.0;
    rhythmSliceCuts (chopRhythmSlices (rhythm, flat, 8.0));
    return 0;
}
