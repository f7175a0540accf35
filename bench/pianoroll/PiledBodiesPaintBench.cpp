// The roll's paint over a pile the view does not count as crowded: `state.range (0)` copies of
// one bent note (a dozen points, eight beats long) on one row, fewer than the grid has pixel
// columns, all selected when `state.range (1)` is 1, in a 1920 x 1080 roll at 120 px a beat.
// Each iteration is one full paint of the roll after a small scroll, so no picture is reused.
#include "model/NoteData.h"
#include "model/NoteSequence.h"
#include "pianoroll/support/RollPaintBench.h"

#include <benchmark/benchmark.h>

#include <cmath>

using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;

namespace
{
void rollPaintsPiledBodies (benchmark::State& state)
{
    RollPaintBench bench (1920, 1080);
    bench.zoomToPixelsPerBeat (120.0f);
    bench.scrollTo (0.0, 80.0);
    model::NoteSequence::NoteList notes;
    const int count = (int) state.range (0);
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = 64;
        n.startBeat = 1.0;
        n.lengthBeats = 8.0;
        for (int k = 0; k < 12; ++k)
            n.pitchPoints.push_back (RollPaintBench::pitchPoint (k / 11.0, std::sin (k) * 1.5));
        notes.push_back (n);
    }
    bench.sequence.setNotesWithNewIds (notes);
    if (state.range (1) != 0)
        for (const auto& n : bench.sequence.copyNotes())
            bench.state.selection.notes.insert (n.id);
    bench.render();
    bool away = false;
    for (auto _ : state)
    {
        away = ! away;
        bench.scrollTo (away ? 0.01 : 0.0, 80.0);
        benchmark::DoNotOptimize (bench.render());
    }
}
BENCHMARK (rollPaintsPiledBodies)->Args ({ 1, 0 })->Args ({ 1000, 0 })->Args ({ 1000, 1 })->Unit (benchmark::kMillisecond);
} // namespace
