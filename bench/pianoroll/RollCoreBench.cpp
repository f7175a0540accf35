#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollModelSync.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace glimmerkey;

namespace
{
model::NoteSequence::NoteList curvedNotes (int count)
{
    model::NoteSequence::NoteList notes;
    notes.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = 36 + i % 60;
        n.startBeat = i * 0.25;
        n.lengthBeats = 1.0;
        for (int p = 0; p < 16; ++p)
        {
            model::PitchPoint point;
            point.time = p / 15.0;
            point.pitch = std::sin (p * 0.4);
            n.pitchPoints.push_back (point);
        }
        notes.push_back (std::move (n));
    }
    return notes;
}

/** The roll's copy taking a whole sketch of curved notes after the model changed. */
void BM_RollSyncAllNotes (benchmark::State& state)
{
    model::NoteSequence sequence;
    sequence.replaceAllNotesWithNewIds (curvedNotes ((int) state.range (0)));
    pianoroll::RollModelSync sync;
    for (auto _ : state)
    {
        state.PauseTiming();
        sync.setModel (&sequence); // drops the copy: the next sync takes everything
        state.ResumeTiming();
        benchmark::DoNotOptimize (sync.syncNotes());
    }
}
BENCHMARK (BM_RollSyncAllNotes)->Arg (10000)->Unit (benchmark::kMillisecond);

/** One note moved in a large sketch: the copy shares every unchanged note. */
void BM_RollSyncOneChangedNote (benchmark::State& state)
{
    model::NoteSequence sequence;
    sequence.replaceAllNotesWithNewIds (curvedNotes ((int) state.range (0)));
    const int id = sequence.copyNotes().at (100).id;
    pianoroll::RollModelSync sync;
    sync.setModel (&sequence);
    sync.syncNotes();
    int pitch = 50;
    for (auto _ : state)
    {
        state.PauseTiming();
        sequence.moveNote (id, pitch = pitch == 50 ? 51 : 50, 25.0);
        state.ResumeTiming();
        benchmark::DoNotOptimize (sync.syncNotes());
    }
}
BENCHMARK (BM_RollSyncOneChangedNote)->Arg (20000)->Unit (benchmark::kMicrosecond);

/** The roll's layout rebuilt (as after a resize or a panel opening). */
void BM_RollLayoutStep (benchmark::State& state)
{
    model::NoteSequence sequence;
    PianoRollEditor roll (&sequence);
    roll.setBounds (0, 0, 1920, 1080);
    for (auto _ : state)
    {
        roll.surface().invalidateLayout();
        benchmark::DoNotOptimize (&roll.surface().layout());
    }
}
BENCHMARK (BM_RollLayoutStep)->Unit (benchmark::kMicrosecond);

/** Screen to music and back, as painters and handlers call it per note. */
void BM_RollGeometryConversions (benchmark::State& state)
{
    model::NoteSequence sequence;
    PianoRollEditor roll (&sequence);
    roll.setBounds (0, 0, 1920, 1080);
    const auto g = roll.surface().geometry();
    double sum = 0.0;
    for (auto _ : state)
    {
        for (int i = 0; i < 1000; ++i)
        {
            const float x = g.beatToX (i * 0.1);
            const float y = g.pitchToY (40.0 + (i % 60));
            sum += g.xToBeat (x) + g.yToPitch (y);
        }
        benchmark::DoNotOptimize (sum);
    }
    state.SetItemsProcessed (state.iterations() * 1000);
}
BENCHMARK (BM_RollGeometryConversions);
} // namespace
