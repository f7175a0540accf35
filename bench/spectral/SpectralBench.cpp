// Speed of the spectral scan: a layer's coarse analysis of a 3-minute stereo file (decode, mono
// mix and the reassigned FFT pass), notes from a 30 s monophonic line, and the audio thread's mix.
#include "spectral/SpectralAnalyzer.h"
#include "spectral/extract/NotesFromEvidence.h"
#include "spectral/extract/PitchEvidence.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace glimmerkey;

namespace
{
std::vector<float> line (double seconds, double rate)
{
    std::vector<float> out ((size_t) (seconds * rate));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = (double) i / rate;
        const int note = 60 + (int) (t / 0.4) % 12;
        const double hz = 440.0 * std::pow (2.0, (note - 69 + 0.2 * std::sin (2.0 * 3.14159 * 5.5 * t)) / 12.0);
        // The phase is summed sample by sample, so a change of pitch bends the wave without a jump
        // that would click.
        phase += 2.0 * 3.141592653589793 * hz / rate;
        out[i] = (float) (0.3 * (std::sin (phase) + 0.5 * std::sin (2.0 * phase)));
    }
    return out;
}

// The file stays in the temp folder and later runs reuse it as it is, so after a change to the
// signal the old file must be deleted. The name holds whole seconds only: 10.0 and 10.9 would
// share one.
juce::File stereoFile (double seconds)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("gk-bench-scan-" + juce::String ((int) seconds) + ".wav");
    if (file.existsAsFile())
        return file;
    const auto mono = line (seconds, 48000.0);
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 2, 16, {}, 0));
    // The writer now owns the stream and deletes it; keeping it here too would free it twice.
    stream.release();
    const float* channels[] = { mono.data(), mono.data() };
    writer->writeFromFloatArrays (channels, 2, (int) mono.size());
    // Leaving the function destroys the writer, which completes the WAV header before a caller
    // opens the file.
    return file;
}

void coarseAnalysisOfThreeMinutes (benchmark::State& state)
{
    const auto file = stereoFile (180.0);
    for (auto _ : state)
    {
        spectral::SpectralAnalyzer analyzer;
        analyzer.spectralAnalysisStart (file.getFullPathName(), 120.0, 0.0);
        while (analyzer.isAnalysing())
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        benchmark::DoNotOptimize (analyzer.analysisSnapshot());
    }
    // Seconds of audio analysed per second of wall time: 3 runs in 1.5 s give 540 / 1.5 = 360.
    state.counters["x_realtime"] = benchmark::Counter (180.0 * (double) state.iterations(), benchmark::Counter::kIsRate);
}
// Wall time is measured because this thread mostly sleeps while the analysis runs.
BENCHMARK (coarseAnalysisOfThreeMinutes)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);

void notesFromThirtySeconds (benchmark::State& state)
{
    const auto audio = line (30.0, 48000.0);
    size_t notes = 0;
    for (auto _ : state)
    {
        const auto evidence = extract::analyzePitchEvidence (audio.data(), (std::int64_t) audio.size(), 48000.0, {}, nullptr);
        notes = extract::buildNotesFromEvidence (evidence, {}, 120.0, 0.0, nullptr).size();
    }
    state.counters["notes"] = (double) notes;
}
BENCHMARK (notesFromThirtySeconds)->Unit (benchmark::kMillisecond)->Iterations (2);

void playbackMix (benchmark::State& state)
{
    const auto file = stereoFile (10.0);
    spectral::SpectralAnalyzer analyzer;
    analyzer.spectralAnalysisStart (file.getFullPathName(), 120.0, 0.0);
    while (analyzer.isAnalysing())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    juce::AudioBuffer<float> block (2, (int) state.range (0));
    double beat = 0.0;
    // Beats per sample at 120 BPM, the tempo given to the analysis.
    const double step = 2.0 / 48000.0;
    for (auto _ : state)
    {
        analyzer.mixPlaybackInto (block, beat, step);
        // Wrapping at 16 beats, which is 8 s, keeps the position inside the 10 s file.
        beat = std::fmod (beat + step * block.getNumSamples(), 16.0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (playbackMix)->Arg (64)->Arg (512)->Arg (4096);
} // namespace
