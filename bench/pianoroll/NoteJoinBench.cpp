// Joining notes into one bending note: 50 notes of 500 pitch points each (about 25,000 events),
// the voice separation of 200 four-note chords and of a long sketch of leaping notes, and a whole
// big bent sketch joined voice by voice into its sequence.
#include "model/NoteSequence.h"
#include "pianoroll/commands/join/JoinCommands.h"
#include "pianoroll/commands/join/NoteJoin.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
namespace join = glimmerkey::pianoroll::join;
using glimmerkey::model::NoteData;

std::vector<NoteData> bentMelody (int notes, int pointsPerNote)
{
    std::vector<NoteData> out;
    for (int i = 0; i < notes; ++i)
    {
        NoteData n;
        n.noteNumber = 60 + (i * 5) % 12;
        n.startBeat = i * 1.0;
        n.lengthBeats = 1.0;
        for (int p = 0; p < pointsPerNote; ++p)
            n.pitchPoints.push_back ({ p / (double) (pointsPerNote - 1), 0.5 * std::sin (p * 0.3) });
        out.push_back (std::move (n));
    }
    return out;
}

void BM_JoinBentNotes (benchmark::State& state)
{
    const auto notes = bentMelody ((int) state.range (0), (int) state.range (1));
    join::JoinSettings settings;
    for (auto _ : state)
        benchmark::DoNotOptimize (join::joinNotes (notes, settings, 42));
}
BENCHMARK (BM_JoinBentNotes)->Args ({ 50, 500 })->Unit (benchmark::kMillisecond);

void BM_SeparateVoicesOfChords (benchmark::State& state)
{
    std::vector<NoteData> notes;
    for (int c = 0; c < (int) state.range (0); ++c)
        for (int v = 0; v < 4; ++v)
        {
            NoteData n;
            n.noteNumber = 48 + (c * 7) % 12 + v * 4;
            n.startBeat = c;
            notes.push_back (n);
        }
    for (auto _ : state)
        benchmark::DoNotOptimize (join::separateVoices (notes));
}
BENCHMARK (BM_SeparateVoicesOfChords)->Arg (200)->Unit (benchmark::kMillisecond);

/** A long sketch whose notes leap about, so that voices begin all along it: each chord used to
    weigh every voice begun before it. */
void BM_SeparateVoicesOfALeapingSketch (benchmark::State& state)
{
    std::vector<NoteData> notes;
    for (int i = 0; i < (int) state.range (0); ++i)
    {
        NoteData n;
        n.noteNumber = (i * 37) % 128;
        n.startBeat = 0.25 * i;
        n.lengthBeats = 0.25;
        notes.push_back (n);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize (join::separateVoices (notes));
}
BENCHMARK (BM_SeparateVoicesOfALeapingSketch)->Arg (2000)->Arg (20000)->Unit (benchmark::kMillisecond);

/** A sketch of bent notes, every one joined with smart voices on (four sound at once, so four
    voices), as the join key or the join panel's Apply writes it; the sketch is put back, untimed,
    for the next run. */
void BM_JoinSmartVoicesOfABentSketch (benchmark::State& state)
{
    std::vector<NoteData> notes;
    for (int i = 0; i < (int) state.range (0); ++i)
        notes.push_back (glimmerkey::benchsupport::bentNote (i));
    glimmerkey::model::NoteSequence sequence;
    sequence.replaceAllNotesWithNewIds (std::move (notes));
    const auto sketch = sequence.copyNotes();
    auto sorted = sketch;
    join::sortForJoin (sorted);
    join::JoinSettings settings;
    settings.splitVoices = true;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (join::joinInto (sequence, sorted, settings));
        state.PauseTiming();
        sequence.replaceAllNotes (sketch);
        sequence.releaseRetiredNotes();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_JoinSmartVoicesOfABentSketch)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (2);
} // namespace
