// The voice panel's key finder over 30 s of sung frames: every analysis frame of a live take at
// the engine's hop (128 samples at 48 kHz, 11,250 frames) fed through the listening step, then the
// ranking of the 24 keys. The budget is 20 ms.
#include "views/voice/KeyDetection.h"

#include <benchmark/benchmark.h>

namespace
{
void KeyDetectionOverThirtySecondsOfFrames (benchmark::State& state)
{
    constexpr int frames = 30 * 48000 / 128;
    constexpr int phrase[] = { 62, 66, 69, 66, 67, 64, 61, 62, 69, 71, 69, 66, 64, 62 };
    std::vector<std::pair<float, int>> sung ((size_t) frames);
    for (int i = 0; i < frames; ++i)
    {
        // Notes of about a quarter second with a short gap, the pitch wandering around each.
        const int n = i / 100, within = i % 100;
        const int note = phrase[n % 14];
        sung[(size_t) i] = within < 90 ? std::pair<float, int> { (float) note + 0.002f * (float) (within % 40 - 20), note }
                                       : std::pair<float, int> { 0.0f, -1 };
    }
    glimmerkey::views::KeyDetector detector;
    for (auto _ : state)
    {
        detector.start();
        for (const auto& [pitch, note] : sung)
            detector.step (pitch, note);
        detector.stop();
        benchmark::DoNotOptimize (detector.candidate (0).score);
    }
    state.counters["frames"] = frames;
}
BENCHMARK (KeyDetectionOverThirtySecondsOfFrames)->Unit (benchmark::kMillisecond);
} // namespace
