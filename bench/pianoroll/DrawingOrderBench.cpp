// The notes pass's drawing order over `state.range (0)` notes: a sketch pasted over itself (each
// note and its copy alike but for the id), the model holding them in an order that is not the
// drawing order. Each run is a frame that must sort (the list given in another model order, as
// after an edit that moved notes past each other) or, with `state.range (1)` = 1, a frame that
// finds the last order still holding (a hover, the playhead).
#include "pianoroll/paint/DrawingOrder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
void drawingOrderSortsACrowd (benchmark::State& state)
{
    const int count = (int) state.range (0);
    const bool holds = state.range (1) == 1;
    std::vector<glimmerkey::model::NoteData> notes ((std::size_t) count);
    for (int i = 0; i < count; ++i)
    {
        auto& n = notes[(std::size_t) i];
        const int original = i % (count / 2);
        n.id = i + 1;
        n.noteNumber = 40 + original % 48;
        n.startBeat = original * 0.125;
        n.lengthBeats = 0.5;
    }
    std::vector<const glimmerkey::model::NoteData*> shuffled, reversed;
    for (const auto& n : notes)
        shuffled.push_back (&n);
    std::shuffle (shuffled.begin(), shuffled.end(), std::mt19937 (7));
    reversed.assign (shuffled.rbegin(), shuffled.rend());
    glimmerkey::pianoroll::DrawingOrder order;
    std::vector<const glimmerkey::model::NoteData*> list = shuffled;
    order.sort (list);
    bool other = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (! holds)
            other = ! other;
        list = other ? reversed : shuffled;
        state.ResumeTiming();
        order.sort (list);
        benchmark::DoNotOptimize (list.data());
    }
    state.counters["sorts"] = (double) order.sortCount();
}
BENCHMARK (drawingOrderSortsACrowd)->Args ({ 400000, 0 })->Args ({ 400000, 1 })->Unit (benchmark::kMillisecond)->Iterations (6);
} // namespace
