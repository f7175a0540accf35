// The voice analysis's costs: one tracker frame (the analysis thread's work per hop), the
// recorder's block path (audio thread), and the period search's autocorrelation done directly
// against the FFT form the tracker uses.
#include "voice/analysis/NsdfPitchSearch.h"
#include "voice/analysis/PitchTracker.h"
#include "voice/recorder/InputRecorder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace glimmerkey::voice;

namespace
{
std::vector<float> voiceLike (int count, double rate = 48000.0)
{
    std::vector<float> x ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        const double t = i / rate;
        const double hz = 196.0 * std::pow (2.0, 0.3 / 12.0 * std::sin (2.0 * M_PI * 5.5 * t));
        double v = 0.0;
        for (int h = 1; h <= 8; ++h)
            v += std::sin (2.0 * M_PI * hz * h * t) / h;
        x[(size_t) i] = (float) (0.3 * v);
    }
    return x;
}

/** Two notes a fifth apart sounding together, as while one note's release overlaps the next note's
    attack: the search finds their common period every frame and checks whether anything sounds at it. */
std::vector<float> twoNotes (int count, double rate = 48000.0)
{
    std::vector<float> x ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        const double t = i / rate;
        double v = 0.0;
        for (int h = 1; h <= 4; ++h)
            v += (std::sin (2.0 * M_PI * 349.23 * h * t) + std::sin (2.0 * M_PI * 523.25 * h * t + 0.7)) / h;
        x[(size_t) i] = (float) (0.2 * v);
    }
    return x;
}
} // namespace

static void trackerFrames (benchmark::State& state, const std::vector<float>& x, bool vowels = true)
{
    const int hop = (int) state.range (0);
    PitchTracker tracker;
    tracker.prepare (48000.0, hop);
    tracker.settings.fastTimbreEnabled.store (vowels);
    tracker.settings.vowelsEnabled.store (vowels);
    size_t at = 0;
    int frames = 0;
    for (auto _ : state)
    {
        // One hop of samples: exactly one frame.
        if (at + (size_t) hop > x.size())
            at = 0;
        tracker.feed (x.data() + at, hop, [&frames] (const PitchTracker::Frame&) { ++frames; });
        at += (size_t) hop;
    }
    state.counters["frames"] = frames;
    state.SetLabel ("per hop of " + std::to_string (hop) + " samples at 48 kHz");
}

static void VoiceTrackerFrame (benchmark::State& state)
{
    trackerFrames (state, voiceLike (48000));
}
BENCHMARK (VoiceTrackerFrame)->Arg (64)->Arg (128)->Arg (256)->Unit (benchmark::kMicrosecond);

static void VoiceTrackerFrameTwoNotes (benchmark::State& state)
{
    trackerFrames (state, twoNotes (48000));
}
BENCHMARK (VoiceTrackerFrameTwoNotes)->Arg (128)->Unit (benchmark::kMicrosecond);

static void VoiceRecorderBlock (benchmark::State& state)
{
    const int n = (int) state.range (0);
    const auto x = voiceLike (n);
    InputRecorder recorder;
    recorder.start (48000.0, false); // the block path alone: no thread draining the ring
    recorder.chain.lpfHz.store (8000.0f);
    const float* channels[] = { x.data() };
    for (auto _ : state)
        recorder.pushBlock (channels, 1, n);
    state.SetLabel ("conditioning and histories of one block");
}
BENCHMARK (VoiceRecorderBlock)->Arg (256)->Arg (8192)->Unit (benchmark::kMicrosecond);

static void VoiceNsdfFft (benchmark::State& state)
{
    const auto x = voiceLike (1024);
    NsdfPitchSearch search;
    for (auto _ : state)
        benchmark::DoNotOptimize (search.search (x.data(), 48000.0));
}
BENCHMARK (VoiceNsdfFft)->Unit (benchmark::kMicrosecond);

static void VoiceNsdfDirect (benchmark::State& state)
{
    // What the period search would cost with the autocorrelation summed lag by lag in double.
    const auto x = voiceLike (1024);
    std::vector<float> nsdf (513);
    for (auto _ : state)
    {
        for (int lag = 0; lag <= 512; ++lag)
        {
            double r = 0.0, m = 0.0;
            for (int j = 0; j + lag < 1024; ++j)
            {
                r += (double) x[(size_t) j] * x[(size_t) (j + lag)];
                m += (double) x[(size_t) j] * x[(size_t) j] + (double) x[(size_t) (j + lag)] * x[(size_t) (j + lag)];
            }
            nsdf[(size_t) lag] = m > 1e-12 ? (float) (2.0 * r / m) : 0.0f;
        }
        benchmark::DoNotOptimize (nsdf.data());
    }
}
BENCHMARK (VoiceNsdfDirect)->Unit (benchmark::kMicrosecond);

// What the MPE check's analysis costs a frame: level, pitch and brightness, no vowel stage.
static void VoiceTrackerFrameWithoutVowels (benchmark::State& state)
{
    trackerFrames (state, voiceLike (48000), false);
}
BENCHMARK (VoiceTrackerFrameWithoutVowels)->Arg (256)->Unit (benchmark::kMicrosecond);
