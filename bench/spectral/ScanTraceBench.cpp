// Speed of the classic tracer over a whole scan, as the scan panel's extract runs it on its worker:
// 4,000 frames of a line (harmonics at falling levels over a noise floor that fills every bin, one
// note every 80 frames), with frame levels (weights, voicing, the energy pass and the re-attack
// cut) and without them.
#include "spectral/trace/ScanTrace.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>

using namespace glimmerkey::spectral;

namespace
{
void wholeScanTraceOf4000Frames (benchmark::State& state)
{
    const int frames = 4000;
    std::vector<float> rows ((size_t) frames * 348);
    std::vector<float> levels ((size_t) frames);
    for (int f = 0; f < frames; ++f)
    {
        for (int b = 0; b < 348; ++b)
            rows[(size_t) f * 348 + (size_t) b] = 0.2f + 0.1f * (float) ((f * 7 + b * 13) % 10) / 10.0f;
        for (int h = 1; h <= 8; ++h)
        {
            const int b = (int) std::lround ((60.0 + (f / 80) % 7 - 21.0) * 4.0 + 48.0 * std::log2 ((double) h));
            if (b < 347)
                rows[(size_t) f * 348 + (size_t) b] = 1.0f - 0.06f * (float) h;
        }
        levels[(size_t) f] = f % 80 < 70 ? 0.8f : 0.5f; // a release before each note
    }
    ScanGrid grid;
    grid.rows = rows.data();
    grid.frameCount = frames;
    grid.spanEndBeat = frames * 256.0 / 48000.0 * 2.0;
    grid.frameLevels = state.range (0) != 0 ? levels.data() : nullptr;
    const std::atomic<bool> running { false };
    for (auto _ : state)
        benchmark::DoNotOptimize (traceNotesFromScan (grid, {}, running));
    state.SetLabel (state.range (0) != 0 ? "with frame levels" : "without frame levels");
}
BENCHMARK (wholeScanTraceOf4000Frames)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
} // namespace
