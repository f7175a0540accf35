// A drum kit file (.gkkit) as the voice panel's LOAD KIT reads it, with its take audio decoded,
// and the same file written back out: each step in bounded time and memory.
#include "support/FuzzJuce.h"

#include "voice/triggers/DrumKitFile.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using glimmerkey::voice::DrumKitFile;
    const auto file = glimmerkey::fuzz::scratchFile ("kit.gkkit", data, size);
    const auto read = DrumKitFile::read (file, 44100.0);
    if (read.ok)
        (void) DrumKitFile::toText (read.pads, 48000.0);
    juce::AudioBuffer<float> take;
    glimmerkey::voice::decodeTakeAudio (glimmerkey::fuzz::textOf (data, size), take, 48000.0);
    return 0;
}
