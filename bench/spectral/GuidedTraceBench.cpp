// Speed of the guided trace, which the roll re-runs on every drag event: a path over 4,000 frames
// of a grid holding a sung-like line (harmonics at falling levels, one note every 80 frames).
#include "spectral/trace/ScanTrace.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace glimmerkey::spectral;

namespace
{
void guidedTraceOf4000Frames (benchmark::State& state)
{
    const int frames = 4000;
    std::vector<float> rows ((size_t) frames * 348, 0.01f);
    for (int f = 0; f < frames; ++f)
        for (int h = 1; h <= 8; ++h)
        {
            const int b = (int) std::lround ((60.0 + (f / 80) % 7 - 21.0) * 4.0 + 48.0 * std::log2 ((double) h));
            if (b < 347)
                rows[(size_t) f * 348 + (size_t) b] = 1.0f / (float) h;
        }
    ScanGrid grid;
    grid.rows = rows.data();
    grid.frameCount = frames;
    grid.spanEndBeat = frames * 256.0 / 48000.0 * 2.0;
    std::vector<TracePathPoint> path;
    for (int f = 0; f < frames; f += 20)
        path.push_back ({ (double) f, 60.0 + (f / 80) % 7 + 0.3 });
    for (auto _ : state)
        benchmark::DoNotOptimize (traceGuidedPath (grid, {}, path));
}
BENCHMARK (guidedTraceOf4000Frames)->Unit (benchmark::kMillisecond);
} // namespace
