/*
 * Turns an audio file into a plain vector of samples in stages: existence, opening, length limits,
 * decoding, replacement of non-finite values. Each failed stage returns at once with a message and
 * no samples, so a caller can go by the error alone.
 */
#include "instruments/synth/WavetableFileReader.h"

#include "platform/CheckedAudioReader.h"
#include "instruments/synth/Wavetable.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace glimmerkey::instruments
{
using platform::CheckedAudioReader;

WavetableFileReader::Result WavetableFileReader::read (const juce::File& file)
{
    Result result;
    if (! file.existsAsFile())
    {
        result.error = "The wavetable file was not found.";
        return result;
    }
    auto opened = CheckedAudioReader::open (file);
    if (opened.fault == CheckedAudioReader::Fault::notAudio)
    {
        result.error = "Not an audio file the synth can read (WAV, AIFF, FLAC, Ogg Vorbis or MP3).";
        return result;
    }
    if (opened.fault != CheckedAudioReader::Fault::none)
    {
        result.error = "The wavetable file cannot be read: " + CheckedAudioReader::describe (opened.fault) + ".";
        return result;
    }
    const std::unique_ptr<juce::AudioFormatReader> reader = std::move (opened.reader);
    constexpr juce::int64 shortest = Wavetable::frameSize;
    // Both ends are inclusive: 2,048 samples pass as one frame, and 256 * 2,048 = 524,288 still
    // pass.
    constexpr juce::int64 longest = (juce::int64) Wavetable::maxFrames * Wavetable::frameSize;
    const auto length = reader->lengthInSamples;
    if (length <= 0)
        result.error = "The wavetable file holds no audio.";
    else if (length < shortest)
        result.error = "Too short for a wavetable: it needs at least 2,048 samples (one frame).";
    else if (length > longest)
        result.error = "Too long for a wavetable: at most 256 frames of 2,048 samples (524,288 samples).";
    if (result.error.isNotEmpty())
        return result;

    // The limits above bound the length, so the narrowing to int loses nothing and the allocation
    // stays small.
    juce::AudioBuffer<float> buffer (1, (int) length);
    if (! reader->read (&buffer, 0, (int) length, 0, true, false))
    {
        result.error = "The wavetable file could not be read.";
        return result;
    }
    result.samples.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + length);
    // A float file can hold NaN or infinity, which would spread through later arithmetic; finite
    // values beyond 1 stay as they are.
    for (auto& s : result.samples)
        if (! std::isfinite (s))
            s = 0.0f;
    return result;
}
} // namespace glimmerkey::instruments
