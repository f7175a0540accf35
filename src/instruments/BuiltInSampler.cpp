#include "instruments/BuiltInSampler.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <limits>

bool BuiltInSampler::loadSample (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->lengthInSamples > std::numeric_limits<int>::max())
        return false;

    // The path is kept only once the file is known to decode, so a save never names a file that
    // is not what the sampler holds.
    filePath = file.getFullPathName();
    zone = {};
    zone.length = (int) reader->lengthInSamples;
    zone.loopEnd = zone.length;
    return true;
}

void BuiltInSampler::unloadSample()
{
    filePath.clear();
    zone = {};
}
