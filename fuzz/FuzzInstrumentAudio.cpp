// An audio file loaded into the sampler and read as a user wavetable: the first byte picks the
// extension the file is opened by, the rest is the file. Either reader takes it or refuses it,
// in bounded time and memory.
#include "support/FuzzJuce.h"

#include "instruments/BuiltInSampler.h"
#include "instruments/synth/WavetableFileReader.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // FLAC too: the fuzz build leaves JUCE's own left shift of negative samples unchecked.
    static const char* const extensions[] = { ".wav", ".aiff", ".ogg", ".mp3", ".flac" };
    const auto file = glimmerkey::fuzz::scratchFile (juce::String ("sound") + extensions[data[0] % 5], data + 1, size - 1);
    BuiltInSampler sampler;
    sampler.prepare (44100.0, 256);
    juce::String error;
    sampler.loadSample (file, &error);
    glimmerkey::instruments::WavetableFileReader::read (file);
    return 0;
}
