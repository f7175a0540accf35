#pragma once

#include "platform/audiofile/AudioHeaderChecks.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace glimmerkey::platform
{
/** The one way an audio file a user gives the program is opened for decoding (sampler zones,
    wavetables, trigger pads, scans, voice input, takes). The library's readers believe what a
    file's header declares: a WAV file of thousands of channels makes its reader loop for ever (a
    frame larger than its read buffer yields no frames a pass), a 44-byte file declaring half a
    gigabyte has that much allocated before the first byte is read, and its MP3 decoder writes
    outside its arrays on intensity stereo. Each file's header is checked here by a reader of our
    own (AudioHeaderChecks) before the library's reader is made, and the length the reader reports
    is bounded by what the file can hold. FLAC files are read over the system's decoder by
    FlacFileReader, whose length is where the file's frames end; float samples come out finite
    (FiniteSampleReader). */
struct CheckedAudioReader
{
    /** More than any recording a sampler or wavetable plays (third-order ambisonics use 16). */
    static constexpr unsigned int maxChannels = AudioHeaderChecks::maxChannels;

    using Fault = AudioFileFault;

    struct Opened
    {
        std::unique_ptr<juce::AudioFormatReader> reader; ///< null unless fault is none
        Fault fault = Fault::notAudio;
    };

    static Opened open (const juce::File& file);

    /** What is wrong with a file, as the end of a sentence ("the file is empty"); empty for none. */
    static juce::String describe (Fault fault);
};
} // namespace glimmerkey::platform
