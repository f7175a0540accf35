#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollModelSync.h"

#include "CurvedSketch.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace glimmerkey;

namespace
{
/** The roll's copy taking a whole sketch of curved notes after the model changed. */
void BM_RollSyncAllNotes (benchmark::State& state)
{
    model::NoteSequence sequence;
    sequence.replaceAllNotesWithNewIds (bench::curvedNotes ((int) state.range (0)));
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
    sequence.replaceAllNotesWithNewIds (bench::curvedNotes ((int) state.range (0)));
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

/** Notes with a vibrato LFO over their middle half, every one of them selected. */
void selectVibratoNotes (model::NoteSequence& sequence, PianoRollEditor& roll, int count)
{
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = 48 + i % 24;
        n.startBeat = i * 0.5;
        n.lengthBeats = 2.0;
        model::PitchPoint p {};
        for (const double t : { 0.0, 0.25, 0.75, 1.0 })
        {
            p.time = t;
            n.pitchPoints.push_back (p);
        }
        model::PitchLfo lfo;
        lfo.startTime = 0.25;
        lfo.endTime = 0.75;
        lfo.depth = 0.5;
        lfo.cycles = 3.0;
        for (int k = 0; k <= 12; ++k)
        {
            p.time = 0.25 + 0.5 * k / 12.0;
            p.pitch = k % 2 == 0 ? 0.5 : -0.5;
            lfo.generatedPoints.push_back (p);
        }
        n.pitchLfos = { lfo };
        notes.push_back (std::move (n));
    }
    sequence.replaceAllNotesWithNewIds (std::move (notes));
    roll.syncModelSnapshot();
    for (const auto& n : roll.notes())
        roll.state.selection.notes.insert (n.id);
    roll.state.selection.primaryId = roll.notes()[0].id;
    roll.state.lfo.envelopeEdit = { roll.notes()[0].id, 0 };
    roll.state.lfo.speedPanel = roll.state.lfo.envelopeEdit;
}

/** The layout rebuilt with the LFO controls of many selected notes, one LFO in envelope edit. */
void BM_RollLayoutWithSelectedLfos (benchmark::State& state)
{
    model::NoteSequence sequence;
    PianoRollEditor roll (&sequence);
    roll.setBounds (0, 0, 1920, 1080);
    selectVibratoNotes (sequence, roll, (int) state.range (0));
    for (auto _ : state)
    {
        roll.surface().invalidateLayout();
        benchmark::DoNotOptimize (&roll.surface().layout());
    }
}
BENCHMARK (BM_RollLayoutWithSelectedLfos)->Arg (500)->Unit (benchmark::kMicrosecond);

/** What every paint and press pays to learn that the layout still holds: the key and the digest
    of what the steps read, with many notes selected. */
void BM_RollLayoutStillCurrent (benchmark::State& state)
{
    model::NoteSequence sequence;
    PianoRollEditor roll (&sequence);
    roll.setBounds (0, 0, 1920, 1080);
    selectVibratoNotes (sequence, roll, (int) state.range (0));
    roll.surface().layout();
    for (auto _ : state)
        benchmark::DoNotOptimize (&roll.surface().layout());
}
BENCHMARK (BM_RollLayoutStillCurrent)->Arg (500)->Unit (benchmark::kMicrosecond);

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
