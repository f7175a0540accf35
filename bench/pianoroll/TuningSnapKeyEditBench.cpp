// Shift+Up over a whole selection of bent notes (twelve points with handles each, four sounding at
// once, as a take leaves them) with the tuning snap on and a tuning whose roots follow the bass:
// the move, the snap of every moved note (the root of each of its points is the lowest note
// sounding there) and the roll's copy refreshed. Shift+Up and Shift+Down take turns, so every
// press moves every note and snaps it afresh. The snap's share should grow as n log n. Args: the
// notes, and 2 for the take pasted over itself (each note twice, eight sounding at once, as a
// paste of the whole sketch leaves it), else 1.
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/ArrowKeys.h"
#include "pianoroll/keys/NoteKeys.h"
#include "pianoroll/tuning/SnapNeighbourhood.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "pianoroll/tuning/TuningSnapping.h"
#include "pianoroll/tuning/TuningSnapState.h"
#include "theory/TuningDefinition.h"
#include "support/BuiltInTuningIndex.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <set>

namespace glimmerkey
{
namespace
{
model::NoteSequence::NoteList bentTake (int count, int copies = 1)
{
    model::NoteSequence::NoteList notes;
    notes.reserve ((size_t) count);
    for (int j = 0; j < count; ++j)
    {
        const int i = j % (count / copies);
        model::NoteData n;
        n.noteNumber = 40 + i % 48;
        n.startBeat = i * 0.125;
        n.lengthBeats = 0.5;
        for (int k = 0; k < 12; ++k)
            n.pitchPoints.push_back ({ k / 11.0, std::sin (i * 0.3 + k) * 1.5, -0.02, 0.0, 0.02, 0.0, false, false });
        notes.push_back (std::move (n));
    }
    return notes;
}

void BM_BassRootedSnapShiftUpWholeSelection (benchmark::State& state)
{
    model::NoteSequence sequence;
    sequence.replaceAllNotesWithNewIds (bentTake ((int) state.range (0), (int) state.range (1)));
    auto roll = std::make_unique<PianoRollEditor> (&sequence);
    roll->setBounds (0, 0, 1920, 1080);
    roll->syncModelSnapshot();
    const auto& c = roll->context();
    c.state.grid.edo = 12;
    pianoroll::tuningactions::stateOf (c).tuningIndex = test::builtInTuningIndex ("5-Limit Major");
    c.state.grid.tuningSnap = true;
    pianoroll::tuningactions::refreshSnapTuning (c);
    if (c.state.grid.snapTuning == nullptr || ! c.state.grid.snapTuning->rootDependent)
    {
        state.SkipWithError ("no tuning whose roots follow the bass");
        return;
    }
    pianoroll::notekeys::selectAll (c);

    bool up = false;
    for (auto _ : state)
    {
        up = ! up;
        const juce::KeyPress key (up ? juce::KeyPress::upKey : juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0);
        benchmark::DoNotOptimize (pianoroll::arrowkeys::press (c, key));
        state.PauseTiming();
        sequence.clearHistory(); // each press's undo step holds a copy of every note's cell
        state.ResumeTiming();
    }
}
BENCHMARK (BM_BassRootedSnapShiftUpWholeSelection)
    ->Args ({ 20000, 1 })
    ->Args ({ 200000, 1 })
    ->Args ({ 200000, 2 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (4);
/** The snap's share of the press alone: every note of the take snapped through the roll's kept
    neighbourhood (the notes already on the tuning, so each pass asks every root again). */
void BM_BassRootedSnapOfWholeSelection (benchmark::State& state)
{
    model::NoteSequence sequence;
    sequence.replaceAllNotesWithNewIds (bentTake ((int) state.range (0), (int) state.range (1)));
    const auto list = theory::builtInTunings();
    const auto tuning = list[(size_t) test::builtInTuningIndex ("5-Limit Major")];
    const pianoroll::tuningsnap::SnapSettings settings { &tuning, 12, 440.0, -1 };
    std::set<int> ids;
    for (const auto& n : sequence.copyNotes())
        ids.insert (n.id);
    pianoroll::tuningsnap::SnapNeighbourhood near;
    pianoroll::tuningsnap::snapNotes (sequence, settings, ids, &near);
    for (auto _ : state)
        benchmark::DoNotOptimize (pianoroll::tuningsnap::snapNotes (sequence, settings, ids, &near));
}
BENCHMARK (BM_BassRootedSnapOfWholeSelection)
    ->Args ({ 20000, 1 })
    ->Args ({ 200000, 1 })
    ->Args ({ 200000, 2 })
    ->Unit (benchmark::kMillisecond);
/** The snap of a whole crowd: `count` bent notes all sounding together (a long stretch of a
    dense take, or many long notes), each of six points. A walk weighs the crowd at every point. */
void BM_BassRootedSnapOfACrowd (benchmark::State& state)
{
    const int count = (int) state.range (0);
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = 36 + (i * 7) % 48;
        n.startBeat = i * 0.01;
        n.lengthBeats = 40.0;
        for (int k = 0; k < 6; ++k)
            n.pitchPoints.push_back ({ k / 5.0, std::sin (i * 0.7 + k) * 0.8, -0.02, 0.0, 0.02, 0.0, false, false });
        notes.push_back (std::move (n));
    }
    model::NoteSequence sequence;
    sequence.replaceAllNotesWithNewIds (std::move (notes));
    const auto list = theory::builtInTunings();
    const auto tuning = list[(size_t) test::builtInTuningIndex ("5-Limit Major")];
    const pianoroll::tuningsnap::SnapSettings settings { &tuning, 12, 440.0, -1 };
    std::set<int> ids;
    for (const auto& n : sequence.copyNotes())
        ids.insert (n.id);
    pianoroll::tuningsnap::SnapNeighbourhood near;
    pianoroll::tuningsnap::snapNotes (sequence, settings, ids, &near);
    for (auto _ : state)
        benchmark::DoNotOptimize (pianoroll::tuningsnap::snapNotes (sequence, settings, ids, &near));
}
BENCHMARK (BM_BassRootedSnapOfACrowd)->Arg (1000)->Arg (4000)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace glimmerkey
