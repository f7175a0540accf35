// Edits of every note of a big sketch in the whole window: Ctrl+A, then Shift+Up and Shift+Down in
// turn over 20,000 and 200,000 bent notes, each followed by the window's next two timer ticks (the
// processor's copy of the notes, the saved-state mark, the playlist) and one full paint at
// 1920 x 1080, as a musician transposing a whole sketch waits for it; the key's, the ticks' and
// the paint's shares are given beside the total.
#include "editor/bench/EditorBench.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <chrono>

namespace
{
using glimmerkey::benchsupport::bentSketch;

void editorMovesEveryBentNoteBySemitone (benchmark::State& state)
{
    glimmerkey::test::EditorBench::Options options;
    options.width = 1920;
    options.height = 1080;
    options.restoredState = bentSketch ((int) state.range (0));
    glimmerkey::test::EditorBench bench (options);
    bench.answerFirstRun();
    bench.tick (2);
    auto& roll = bench.views().roll;
    bench.input().pressKey (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0), &roll);
    bench.tick (2);
    const juce::KeyPress shiftUp (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0);
    const juce::KeyPress shiftDown (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0);
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    bool up = false;
    double keyMs = 0, ticksMs = 0, paintMs = 0, stillMs = 0;
    const auto since = [] (auto start) {
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state)
    {
        up = ! up;
        auto start = std::chrono::steady_clock::now();
        bench.input().pressKey (up ? shiftUp : shiftDown, &roll);
        keyMs += since (start);
        start = std::chrono::steady_clock::now();
        bench.tick (2);
        ticksMs += since (start);
        start = std::chrono::steady_clock::now();
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        paintMs += since (start);
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        bench.editor().paintEntireComponent (g, true);
        stillMs += since (start);
        state.ResumeTiming();
    }
    const auto runs = (double) state.iterations();
    state.counters["keyMs"] = keyMs / runs;
    state.counters["ticksMs"] = ticksMs / runs;
    state.counters["paintMs"] = paintMs / runs;
    state.counters["stillPaintMs"] = stillMs / runs; // the same frame again, nothing changed (untimed)
    state.counters["selected"] = (double) roll.context().state.selection.notes.size();
}
BENCHMARK (editorMovesEveryBentNoteBySemitone)->Arg (20000)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (6);
} // namespace
