#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::instruments
{
/** Reads an audio file as the samples of a user wavetable: its first channel, refused (with a
    message for the user) when it is missing, not audio, empty, shorter than one 2048-sample frame
    or longer than 256 frames. The length is checked before anything is decoded. */
class WavetableFileReader
{
public:
    struct Result
    {
        std::vector<float> samples;
        juce::String error; ///< empty on success
    };

    static Result read (const juce::File& file);
};
} // namespace glimmerkey::instruments
