// Snapping and retuning 20,000 notes to a snap tuning: the 12-tone grid under a just tuning whose
// roots follow the bass (chords of four), the same bent (twelve points a note) over one note as
// long as the whole sketch (the notes around each one are looked up by where they end as well as
// where they start), and a
// 31-step grid under 31-EDO.
#include "model/NoteSequence.h"
#include "pianoroll/tuning/TuningSnapping.h"
#include "theory/TuningDefinition.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace glimmerkey
{
namespace
{
model::NoteSequence::NoteList chords (int count)
{
    model::NoteSequence::NoteList list;
    list.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.id = i + 1;
        n.noteNumber = 40 + (i * 7) % 48;
        n.startBeat = (i / 4) * 0.5;
        n.lengthBeats = 1.0;
        list.push_back (n);
    }
    return list;
}

theory::TuningDefinition builtIn (const char* name)
{
    for (auto& d : theory::builtInTunings())
        if (d.name == name)
            return d;
    return theory::TuningDefinition::edo (12);
}

void runSnap (benchmark::State& state, const theory::TuningDefinition& tuning, int divisions, bool withALongNote = false)
{
    auto notes = chords ((int) state.range (0));
    if (withALongNote)
    {
        // Bent as sung notes are: every point asks for its own root.
        for (auto& n : notes)
            for (int k = 0; k < 12; ++k)
                n.pitchPoints.push_back ({ k / 11.0, 0.3 * ((k + n.id) % 5) - 0.6, -0.02, 0.0, 0.02, 0.0, false, false });
        model::NoteData pedal;
        pedal.id = (int) notes.size() + 1;
        pedal.noteNumber = 36;
        pedal.lengthBeats = notes.back().endBeat();
        notes.push_back (pedal);
    }
    std::set<int> ids;
    for (const auto& n : notes)
        ids.insert (n.id);
    pianoroll::tuningsnap::SnapSettings settings { &tuning, divisions, 440.0, -1 };
    model::NoteSequence sequence;
    for (auto _ : state)
    {
        state.PauseTiming();
        sequence.replaceAllNotes (notes); // every note starts off the tuning again
        state.ResumeTiming();
        benchmark::DoNotOptimize (pianoroll::tuningsnap::snapNotes (sequence, settings, ids));
    }
}

void BM_RetuneJustBassRoots (benchmark::State& state)
{
    runSnap (state, builtIn ("5-Limit Major"), 12);
}
BENCHMARK (BM_RetuneJustBassRoots)->Arg (20000)->Unit (benchmark::kMillisecond);

void BM_RetuneJustBassRootsOverAPedal (benchmark::State& state)
{
    runSnap (state, builtIn ("5-Limit Major"), 12, true);
}
BENCHMARK (BM_RetuneJustBassRootsOverAPedal)->Arg (5000)->Arg (20000)->Unit (benchmark::kMillisecond);

void BM_Retune31Edo (benchmark::State& state)
{
    runSnap (state, theory::TuningDefinition::edo (31), 31);
}
BENCHMARK (BM_Retune31Edo)->Arg (20000)->Unit (benchmark::kMillisecond);

/** The count the modal shows: a dry run over every note, read in place. */
void BM_CountOnEarlierTuning (benchmark::State& state)
{
    const auto notes = chords ((int) state.range (0));
    std::vector<const model::NoteData*> inPlace;
    for (const auto& n : notes)
        inPlace.push_back (&n);
    const auto tuning = builtIn ("5-Limit Major");
    pianoroll::tuningsnap::SnapSettings settings { &tuning, 12, 440.0, -1 };
    for (auto _ : state)
        benchmark::DoNotOptimize (pianoroll::tuningsnap::countNotesOnEarlierTuning (inPlace, settings, true));
}
BENCHMARK (BM_CountOnEarlierTuning)->Arg (20000)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace glimmerkey
