// Opening the Tune dialog on a large selection: the notes given to it and its preview of what each
// will become. Goal: 20,000 notes in under 50 ms (they took 22 s at 16,000).
#include "dialogs/tune/TuneDialog.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace glimmerkey;

namespace
{
/** Four-voice chords of notes with a three-point curve every other note, as the retune bench. */
std::vector<model::NoteData> chordNotes (int count)
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < count; ++i)
    {
        model::NoteData note;
        note.id = i + 1;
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
        notes.push_back (note);
    }
    return notes;
}

void BM_TuneDialogOpensOnTheSelection (benchmark::State& st)
{
    const auto notes = chordNotes ((int) st.range (0));
    for (auto _ : st)
    {
        dialogs::TuneDialog dialog;
        dialog.setNotes (notes);
        benchmark::DoNotOptimize (&dialog);
    }
}
BENCHMARK (BM_TuneDialogOpensOnTheSelection)->Arg (2000)->Arg (20000)->Unit (benchmark::kMillisecond);
} // namespace
