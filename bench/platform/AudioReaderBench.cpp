// What the guarded audio reader's checks cost when a file opens: a FLAC file's last frames decoded
// for its length, and a WAV file's metadata walked and hidden from the library's reader.
#include "platform/CheckedAudioReader.h"
#include "support/OutsideFileBytes.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace glimmerkey;

namespace
{
juce::File benchAudioFile (const char* extension)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("gk-bench-audio-" + juce::Uuid().toString() + extension);
}

/** A minute of a stereo 16-bit tone at 44.1 kHz, as the library's FLAC writer makes it. */
juce::File flacMinute()
{
    const auto file = benchAudioFile (".flac");
    juce::FlacAudioFormat flac;
    std::unique_ptr<juce::AudioFormatWriter> writer (flac.createWriterFor (file.createOutputStream().release(), 44100.0, 2, 16, {}, 0));
    juce::AudioBuffer<float> block (2, 44100);
    for (int second = 0; second < 60; ++second)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const float t = (float) (second * 44100 + i);
            block.setSample (0, i, 0.4f * std::sin (t * 0.031f));
            block.setSample (1, i, 0.3f * std::sin (t * 0.017f));
        }
        writer->writeFromAudioSampleBuffer (block, 0, block.getNumSamples());
    }
    return file;
}

/** Ten seconds of mono 16-bit silence after a cue chunk of 8 MB. */
juce::File wavOfLargeCueChunk()
{
    using namespace test::outside;
    return written (benchAudioFile (".wav"), riffWave ({ { "fmt ", pcmFormat (1, 44100, 16) }, { "cue ", cuePoints ((8 << 20) / 24) },
                                                         { "data", juce::MemoryBlock (882000, true) } }));
}
} // namespace

// 0: a minute of FLAC, 1: a WAV of an 8 MB cue chunk.
void CheckedAudioReaderOpen (benchmark::State& state)
{
    const auto file = state.range (0) == 0 ? flacMinute() : wavOfLargeCueChunk();
    juce::int64 frames = 0;
    for (auto _ : state)
    {
        const auto opened = platform::CheckedAudioReader::open (file);
        frames = opened.reader != nullptr ? opened.reader->lengthInSamples : -1;
        benchmark::DoNotOptimize (frames);
    }
    state.counters["frames"] = (double) frames;
    file.deleteFile();
}
BENCHMARK (CheckedAudioReaderOpen)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// A minute of FLAC read whole, 0: through the guarded reader, 1: through the library's own reader.
void FlacMinuteRead (benchmark::State& state)
{
    const auto file = flacMinute();
    juce::FlacAudioFormat flac;
    std::unique_ptr<juce::AudioFormatReader> reader = state.range (0) == 0
                                                          ? platform::CheckedAudioReader::open (file).reader
                                                          : std::unique_ptr<juce::AudioFormatReader> (flac.createReaderFor (file.createInputStream().release(), true));
    juce::AudioBuffer<float> buffer (2, (int) reader->lengthInSamples);
    for (auto _ : state)
    {
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    file.deleteFile();
}
BENCHMARK (FlacMinuteRead)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
