/*
 * Decodes the start of an audio file into a short sample at the processor's rate and draws its
 * peak picture. The path check runs first and reads no audio; the loader repeats it itself, so
 * callers need not have asked before. After that the data goes from the reader into a buffer at
 * the file's rate, through linear interpolation into the result, and from the result's first
 * channel into the thumbnail. A refusal at any stage returns nothing and passes its reason through
 * one helper.
 */
#include "voice/triggers/TriggerSample.h"

#include "platform/CheckedAudioReader.h"
#include "platform/RegularFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
juce::String triggerSampleFileProblem (const juce::String& path)
{
    // The absolute-path test comes before a juce::File is built, because that class expects
    // absolute paths.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        return "the file was not found";
    const juce::File file (path);
    if (! platform::isRegularFile (file))
        return "it is not a file but a pipe or a device";
    if (file.getSize() > maxTriggerSampleFileBytes)
        return "the file is larger than 256 MB";
    return {};
}

std::optional<TriggerSample> loadTriggerSampleFile (const juce::String& path, double processorRate, juce::String* problem)
{
    const auto refuse = [problem] (const juce::String& why) -> std::optional<TriggerSample> {
        if (problem != nullptr)
            *problem = why;
        return std::nullopt;
    };
    if (const auto why = triggerSampleFileProblem (path); why.isNotEmpty())
        return refuse (why);
    const juce::File file (path);
    auto opened = platform::CheckedAudioReader::open (file);
    // Only the reader is moved out, so the fault beside it can still be read below.
    const auto reader = std::move (opened.reader);
    if (reader == nullptr)
        return refuse (opened.fault == platform::CheckedAudioReader::Fault::notAudio ? juce::String ("it is not an audio file a pad can play")
                                                                                   : platform::CheckedAudioReader::describe (opened.fault));
    if (reader->lengthInSamples <= 0 || reader->numChannels < 1)
        return refuse ("the file holds no audio");

    const double fileRate = reader->sampleRate > 0.0 ? reader->sampleRate : 44100.0;
    // The cap on channels, with the 4 s limit, bounds the buffer whatever the file's header
    // claims.
    const int fileChannels = (int) std::min (reader->numChannels, 64u);
    // The minimum is taken in 64 bits because a file's length may not fit an int. At 44100 Hz at
    // most 176400 samples are read.
    const int readLength = (int) std::min<juce::int64> ((juce::int64) (4.0 * fileRate), reader->lengthInSamples);
    if (readLength < 1)
        return refuse ("the file holds no audio");
    juce::AudioBuffer<float> read (fileChannels, readLength);
    read.clear();
    if (! reader->read (&read, 0, readLength, 0, true, true))
        return refuse ("the file is damaged");

    const double rate = processorRate > 0.0 ? processorRate : 44100.0;
    // This is the step through the file per output sample: 96000 Hz into 48000 Hz gives 2, so 1000
    // samples read become 500.
    const double ratio = fileRate / rate;
    // From a file with more than two channels the first two are kept; the others are dropped, not
    // mixed in.
    const int outChannels = fileChannels == 1 ? 1 : 2;
    const int outLength = std::max (1, (int) (readLength / ratio));
    TriggerSample sample;
    sample.audio.setSize (outChannels, outLength);
    for (int c = 0; c < outChannels; ++c)
    {
        const float* in = read.getReadPointer (c % fileChannels);
        float* out = sample.audio.getWritePointer (c);
        for (int j = 0; j < outLength; ++j)
        {
            const double pos = j * ratio;
            const int i0 = std::min ((int) pos, readLength - 1);
            // At the end both neighbours are the last sample, so the interpolation holds it
            // instead of reading past the buffer. Elsewhere a position of 1.5 gives the midpoint
            // of samples 1 and 2.
            const int i1 = std::min (i0 + 1, readLength - 1);
            const double frac = pos - std::floor (pos);
            const float v = (float) (in[i0] + (in[i1] - in[i0]) * frac);
            // Float files can hold NaN or infinity; those become silence before they reach the
            // pad's audio.
            out[j] = std::isfinite (v) ? v : 0.0f;
        }
    }
    const float* first = sample.audio.getReadPointer (0);
    for (int i = 0; i < 48; ++i)
    {
        const int from = (int) ((juce::int64) outLength * i / 48);
        // Each slice covers at least one sample, so a sample shorter than 48 repeats values
        // instead of leaving gaps: with 10 samples, slice 0 covers 0..1 and slice 47 covers 9..10.
        // The products are 64-bit to avoid overflow.
        const int to = std::max ((int) ((juce::int64) outLength * (i + 1) / 48), from + 1);
        float peak = 0.0f;
        for (int k = from; k < std::min (to, outLength); ++k)
            peak = std::max (peak, std::abs (first[k]));
        sample.thumb[(size_t) i] = peak;
    }
    return sample;
}
} // namespace glimmerkey::voice
