#include "model/NoteSequence.h"
#include "support/ChordNotes.h"
#include "theory/TuningApplication.h"

#include <benchmark/benchmark.h>

using namespace glimmerkey;

// Applying a tuning to a large selection: one publish for the whole edit, a bass search per note.
static void BM_ApplyTuningToSelection (benchmark::State& state)
{
    const auto tuning = theory::builtInTunings()[0];
    const int count = (int) state.range (0);
    for (auto _ : state)
    {
        state.PauseTiming();
        model::NoteSequence sequence;
        std::set<int> selection;
        for (auto note : test::chordNotes (count))
            selection.insert (sequence.addNote (note));
        state.ResumeTiming();
        theory::applyTuning (sequence, selection, tuning, false, 0, 442.0);
    }
    state.SetComplexityN (count);
}
// Goal: 20,000 notes retune in under 100 ms (they took 6 s at 16,000 with a bass search over the
// whole selection and a note lookup per pitch point).
BENCHMARK (BM_ApplyTuningToSelection)->Arg (500)->Arg (2000)->Arg (20000)->Unit (benchmark::kMillisecond);
