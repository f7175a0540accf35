// What taking in a job's notes (a paste's or a chop's result) costs right after an undo of an edit
// of the whole sketch, when every note is held by its undo step's cell alone: it should cost what
// the new notes cost, whatever the size of the sketch.
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"

#include "support/TwoPointBends.h"

#include <benchmark/benchmark.h>

#include <set>

using namespace glimmerkey::model;

namespace
{
/** Args: notes in the sketch, notes taken in. */
void BM_TakeInNotesAfterUndo (benchmark::State& state)
{
    const int count = (int) state.range (0);
    const auto taken = (std::size_t) state.range (1);
    NoteSequence seq;
    glimmerkey::testsupport::fillWithTwoPointBends (seq, count);
    const auto sketch = seq.copyNotes();
    const NoteSequence::NoteList pasted (taken, sketch.front());
    auto flattened = sketch;
    for (auto& n : flattened)
        n.pitchPoints.clear();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::set<int> ids;
        for (const auto& n : seq.copyNotes())
            ids.insert (n.id);
        // Every note flattened by a job's result, then undone: each is held by the undo step's
        // cell alone.
        seq.pushUndoState();
        seq.replaceNotesWithNew (ids, flattened);
        seq.undo();
        state.ResumeTiming();
        {
            EditTransaction step (seq);
            benchmark::DoNotOptimize (seq.replaceNotesWithNew ({}, pasted));
            step.commit();
        }
        state.PauseTiming();
        seq.undo();
        seq.clearHistory();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK (BM_TakeInNotesAfterUndo)->Args ({ 20000, 1000 })->Args ({ 200000, 1000 })->Iterations (5)->Unit (benchmark::kMillisecond);
