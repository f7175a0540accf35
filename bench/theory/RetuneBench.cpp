#include "model/NoteSequence.h"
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
        for (int i = 0; i < count; ++i)
        {
            model::NoteData note;
            note.noteNumber = 48 + (i * 7) % 36;
            note.startBeat = (i / 4) * 0.5;
            note.lengthBeats = 1.0;
            if (i % 2 == 1)
                for (const double t : { 0.0, 0.5, 1.0 })
                {
                    model::PitchPoint p;
                    p.time = t;
                    p.pitch = t * 2.1;
                    note.pitchPoints.push_back (p);
                }
            selection.insert (sequence.addNote (note));
        }
        state.ResumeTiming();
        theory::applyTuning (sequence, selection, tuning, false, 0, 442.0);
    }
    state.SetComplexityN (count);
}
// Goal: 20,000 notes retune in under 100 ms (they took 6 s at 16,000 with a bass search over the
// whole selection and a note lookup per pitch point).
BENCHMARK (BM_ApplyTuningToSelection)->Arg (500)->Arg (2000)->Arg (20000)->Unit (benchmark::kMillisecond);
