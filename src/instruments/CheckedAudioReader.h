#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace glimmerkey::instruments
{
/** Opens an audio file a user picked for decoding into memory (a sampler zone, a wavetable).
    The library's readers believe what a file's header declares: a WAV file of thousands of
    channels makes its reader loop for ever (a frame larger than its read buffer yields no frames
    a pass), and a 44-byte file declaring half a gigabyte of data has that much allocated before
    the first byte is read. Such files are refused here, before anything is decoded. */
struct CheckedAudioReader
{
    /** More than any recording a sampler or wavetable plays (third-order ambisonics use 16). */
    static constexpr unsigned int maxChannels = 64;

    enum class Fault
    {
        none,
        notAudio,        ///< no format reads it, or it has no channels
        tooManyChannels, ///< over maxChannels
        declaredPastEnd  ///< an uncompressed file declaring more audio than its bytes hold
    };

    struct Opened
    {
        std::unique_ptr<juce::AudioFormatReader> reader; ///< null unless fault is none
        Fault fault = Fault::notAudio;
    };

    static Opened open (const juce::File& file);
};
} // namespace glimmerkey::instruments
