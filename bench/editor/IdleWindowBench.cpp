// The window at rest over a sketch of 0 or 200,000 bent notes, nothing selected, the transport
// stopped: what the message thread does each timer tick while nothing happens. A window that
// rests costs the same whatever the sketch holds, so both sizes should give about one figure.
//   editorIdleTick: one tick of the window's timer (the shell's steps and the roll's).
//   processorIdleStateCheck: one look of the processor's check for a changed saved state (the
//     host's "unsaved changes" and the stand-alone app's kept state ask it a few times a second).
#include "editor/bench/EditorBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

namespace
{
using glimmerkey::benchsupport::bentSketch;

glimmerkey::test::EditorBench::Options restingOn (int notes)
{
    glimmerkey::test::EditorBench::Options options;
    options.width = 1920;
    options.height = 1080;
    if (notes > 0)
        options.restoredState = bentSketch (notes);
    return options;
}

void editorIdleTick (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (restingOn ((int) state.range (0)));
    bench.answerFirstRun();
    bench.tick (60); // past the start-up steps that run once
    for (auto _ : state)
        bench.tick();
    state.counters["notes"] = (double) bench.processor().getMainSequence().noteCount();
}
BENCHMARK (editorIdleTick)->Arg (0)->Arg (200000)->Unit (benchmark::kMicrosecond);

void processorIdleStateCheck (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (restingOn ((int) state.range (0)));
    bench.answerFirstRun();
    bench.tick (60);
    auto& processor = bench.processor();
    processor.checkSavedStateChanged();
    for (auto _ : state)
        processor.checkSavedStateChanged();
}
BENCHMARK (processorIdleStateCheck)->Arg (0)->Arg (200000)->Unit (benchmark::kMicrosecond);
} // namespace
