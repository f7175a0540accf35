// Speed of a layer's pictures from an analysis already made: the whole-analysis colour image (one
// column per frame) and the fine ridge image of a 1920 x 400 view, both with the default look
// (noise suppression on, so the coarse image filters its rows first).
#include "spectral/ColourImage.h"
#include "spectral/FineImage.h"
#include "spectral/analysis/SpectralAnalysisPass.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace glimmerkey::spectral;

namespace
{
/** An analysis of a sung-like line (harmonics, vibrato, a new note every 0.4 s) with `frames` frames. */
const SpectralAnalysisSnapshot& analysisOf (int frames)
{
    static std::map<int, SpectralAnalysisSnapshot> cache;
    auto& s = cache[frames];
    if (s.frameCount > 0)
        return s;
    const double rate = 48000.0;
    std::vector<float> audio ((size_t) frames * 256 + 768);
    double phase = 0.0;
    for (size_t i = 0; i < audio.size(); ++i)
    {
        const double t = (double) i / rate;
        const int note = 60 + (int) (t / 0.4) % 12;
        phase += 2.0 * M_PI * 440.0 * std::pow (2.0, (note - 69 + 0.2 * std::sin (2.0 * M_PI * 5.5 * t)) / 12.0) / rate;
        audio[i] = (float) (0.3 * (std::sin (phase) + 0.5 * std::sin (2.0 * phase) + 0.25 * std::sin (3.0 * phase)));
    }
    SpectralAnalysisResult r;
    const std::atomic<bool> running { false };
    analysePass (audio.data(), (std::int64_t) audio.size(), {}, r, running);
    s.frameCount = r.frameCount;
    s.dense = std::move (r.dense);
    for (int f = 0; f < s.frameCount; ++f)
    {
        const auto row = s.dense.begin() + (std::ptrdiff_t) f * s.binCount;
        if (const float top = *std::max_element (row, row + s.binCount); top > 0.0f)
            std::transform (row, row + s.binCount, row, [top] (float v) { return v / top; });
    }
    s.frameLevel = std::move (r.frameLevel);
    s.peaks = std::move (r.peaks);
    s.peakOffsets = std::move (r.peakOffsets);
    s.peakMax = std::move (r.peakMax);
    s.frameBeats = r.frameBeats;
    s.spanStartBeat = r.firstFrameBeat - r.frameBeats / 2.0;
    s.spanEndBeat = s.spanStartBeat + s.frameCount * r.frameBeats;
    return s;
}

void colourImageOfTheWholeAnalysis (benchmark::State& state)
{
    const auto& s = analysisOf ((int) state.range (0));
    const ColourSettings settings;
    std::vector<float> scratch;
    const std::atomic<bool> running { false };
    for (auto _ : state)
        benchmark::DoNotOptimize (renderColourImage (s, settings, scratch, running));
    state.counters["frames"] = s.frameCount;
}
BENCHMARK (colourImageOfTheWholeAnalysis)->Arg (1920)->Arg (8192)->Unit (benchmark::kMillisecond);

void fineImageOf1920x400 (benchmark::State& state)
{
    const auto& s = analysisOf (1920);
    // The whole analysis (1 frame a pixel) or its middle fifth (5 px a frame), MIDI 48..84.
    const double span = s.spanEndBeat - s.spanStartBeat, middle = s.spanStartBeat + span / 2.0;
    const double half = state.range (0) == 1 ? span / 2.0 : span / 10.0;
    const FineViewport view { middle - half, middle + half, 84.0, 48.0, 1920, 400 };
    const ColourSettings settings;
    std::vector<float> scratch;
    const std::atomic<bool> running { false };
    for (auto _ : state)
        benchmark::DoNotOptimize (renderFineImage (s, settings, view, scratch, running));
}
BENCHMARK (fineImageOf1920x400)->Arg (1)->Arg (5)->Unit (benchmark::kMillisecond);
} // namespace
