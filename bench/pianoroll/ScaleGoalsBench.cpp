// The roll at the sizes a long session reaches: a selection change over twenty thousand copies
// stacked on one spot (goal: the stacked-copies pass under 2 ms), and a frame of a sketch doubled
// with Ctrl+A, Ctrl+B to two hundred thousand notes, all selected (goal: under 50 ms).
#include "model/NoteSequence.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/engines/StackedDuplicates.h"
#include "pianoroll/support/RollPaintBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;
namespace pianoroll = glimmerkey::pianoroll;

namespace
{
/** A bent note of the kind a recording leaves. */
model::NoteData bentNote (int key, double start, double length)
{
    model::NoteData n;
    n.noteNumber = key;
    n.startBeat = start;
    n.lengthBeats = length;
    n.pitchPoints = { {}, { 0.5, 0.4, 0, 0, 0, 0, false, false }, { 1.0, -0.2, 0, 0, 0, 0, false, false } };
    return n;
}

/** The roll's notes: this many copies of one bent note on one spot. */
pianoroll::RollNotes stackedCopies (int count)
{
    auto cells = std::make_shared<pianoroll::RollNotes::Cells>();
    for (int i = 0; i < count; ++i)
    {
        auto n = bentNote (60, 4.0, 1.0);
        n.id = i + 1;
        cells->push_back (std::make_shared<const model::NoteData> (n));
    }
    pianoroll::RollNotes notes;
    notes.assign (*cells);
    return notes;
}

/** Twenty thousand copies of one bent note on one spot; each run selects one more of them. */
void BM_StackedCopiesSelectionChange (benchmark::State& st)
{
    const auto notes = stackedCopies ((int) st.range (0));
    pianoroll::StackedDuplicates stacked;
    pianoroll::NoteIdSet selection;
    stacked.refresh (notes, 1, selection, -1); // the partners, found once per model version
    int next = 1;
    for (auto _ : st)
    {
        selection.insert (next++);
        stacked.refresh (notes, 1, selection, -1);
        benchmark::DoNotOptimize (stacked.duplicates().size());
    }
}
BENCHMARK (BM_StackedCopiesSelectionChange)->Arg (20000)->Unit (benchmark::kMillisecond);

/** The stacked copies found again after an edit (a new model version). */
void BM_StackedCopiesAfterAnEdit (benchmark::State& st)
{
    const auto notes = stackedCopies ((int) st.range (0));
    pianoroll::StackedDuplicates stacked;
    pianoroll::NoteIdSet selection;
    std::uint64_t version = 1;
    for (auto _ : st)
    {
        stacked.refresh (notes, ++version, selection, -1);
        benchmark::DoNotOptimize (stacked.duplicates().size());
    }
}
BENCHMARK (BM_StackedCopiesAfterAnEdit)->Arg (20000)->Unit (benchmark::kMillisecond);

/** A 1920 x 1080 roll over a sketch of a thousand notes doubled by Ctrl+A, Ctrl+B until it holds
    the given count, every note selected, the view at the start. */
void BM_RollFrameOfADoubledSketch (benchmark::State& st)
{
    RollPaintBench bench (1920, 1080);
    bench.state.view.zoomY = 2.0f;
    bench.scrollTo (0.0, 100.0);
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < 1000; ++i)
        notes.push_back (bentNote (48 + (i * 7) % 36, 0.25 * i, 0.5));
    const double span = 0.25 * 1000;
    const int count = (int) st.range (0);
    for (int copy = 1; (int) notes.size() < count; copy *= 2)
    {
        const size_t before = notes.size();
        for (size_t i = 0; i < before && (int) notes.size() < count; ++i)
        {
            auto n = notes[i];
            n.startBeat += span * copy;
            notes.push_back (n);
        }
    }
    bench.sequence.setNotesWithNewIds (notes);
    for (const auto& n : bench.sequence.copyNotes())
        bench.state.selection.notes.insert (n.id);
    for (int i = 0; i < 2; ++i)
        bench.render();
    for (auto _ : st)
        benchmark::DoNotOptimize (bench.render());
}
BENCHMARK (BM_RollFrameOfADoubledSketch)->Arg (20000)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (5);
} // namespace
