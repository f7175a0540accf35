/*
 * Times the evaluation of many automation lanes for one audio block. The lanes are filled once,
 * then each iteration evaluates eight beats and moves the position on, writing into the same fixed
 * arrays.
 */
#include "processor/engine/CCLaneRenderer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

using namespace glimmerkey::model;
using glimmerkey::processor::CCLaneRenderer;

namespace
{
void fillLanes (NoteSequence& seq, int laneCount, int pointCount)
{
    std::vector<CCAutomationLane> lanes ((size_t) laneCount);
    for (int l = 0; l < laneCount; ++l)
    {
        auto& lane = lanes[(size_t) l];
        lane.laneId = l + 1;
        // Numbers wrap at 128, so with 1024 lanes eight share each controller while their laneId
        // still differs.
        lane.controller = l % 128;
        for (int p = 0; p < pointCount; ++p)
            lane.points.push_back ({ p * 0.25, 0.5 + 0.5 * std::sin (p * 0.3 + l), 0.05, 0.0, 0.05, 0.0, false });
    }
    seq.setCCLanes (std::move (lanes));
}
} // namespace

// One audio block of CC lanes: 8 evaluation points (512 samples), every lane changing. The
// renderer allocates nothing (see its allocation test).
static void BM_RenderCCLanes (benchmark::State& state)
{
    NoteSequence seq;
    fillLanes (seq, (int) state.range (0), 500);
    CCLaneRenderer renderer (seq);
    std::array<CCLaneEvent, CCLaneRenderer::maxEventsPerRender> events;
    std::array<int, CCLaneRenderer::maxEventsPerRender> offsets;
    std::array<double, 8> beats;
    std::array<int, 8> samples;
    double position = 0.0;
    for (auto _ : state)
    {
        for (int j = 0; j < 8; ++j)
        {
            beats[(size_t) j] = position + j * 0.0146;
            samples[(size_t) j] = j * 64;
        }
        // The step is about eight spacings of 0.0146, so blocks follow on without overlapping.
        // Wrapping at 120 keeps the last beat evaluated, below 120.11, inside the points, which
        // end at 499 * 0.25 = 124.75.
        position = std::fmod (position + 0.117, 120.0);
        benchmark::DoNotOptimize (renderer.renderCCLanes (beats.data(), samples.data(), 8, events.data(), offsets.data()));
    }
}
BENCHMARK (BM_RenderCCLanes)->Arg (64)->Arg (1024)->Unit (benchmark::kMicrosecond);
