#include "model/NoteSequence.h"
#include "support/ChordNotes.h"
#include "theory/TuningApplication.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>

using namespace glimmerkey;

// Applying a tuning to a large selection: one publish for the whole edit, a bass search per note.
// Timed: the apply and the later release of the notes it replaced (the message thread frees them
// once the audio thread lets go of the old snapshot). Not timed: filling the sequence, and
// destroying it, which no Apply does.
static void BM_ApplyTuningToSelection (benchmark::State& state)
{
    const auto tuning = theory::builtInTunings()[0];
    const int count = (int) state.range (0);
    std::unique_ptr<model::NoteSequence> sequence;
    for (auto _ : state)
    {
        state.PauseTiming();
        sequence.reset();
        sequence = std::make_unique<model::NoteSequence>();
        sequence->replaceAllNotesWithNewIds (test::chordNotes (count));
        std::set<int> selection;
        for (const auto& note : sequence->copyNotes())
            selection.insert (note.id);
        state.ResumeTiming();
        theory::applyTuning (*sequence, selection, tuning, false, 0, 442.0);
        std::lock_guard<std::mutex> lock (sequence->mutex());
        sequence->releaseRetiredNotes();
    }
    state.SetComplexityN (count);
}
// Goal: 20,000 notes retune in under 100 ms (they took 6 s at 16,000 with a bass search over the
// whole selection and a note lookup per pitch point).
BENCHMARK (BM_ApplyTuningToSelection)->Arg (500)->Arg (2000)->Arg (20000)->Unit (benchmark::kMillisecond);
