#include "RollInputBench.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/visualizers/RollVisualizers.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace glimmerkey;

// Ctrl+A then Delete on the roll among `state.range (0)` notes, each pressed as the roll gets it:
// the selection of every note, then their removal as one undo step, its publish and the refresh
// of the roll's note copy. The notes come back (undo, outside the timing) for the next round.
void BM_RollSelectAllAndDelete (benchmark::State& state)
{
    benchinput::RollInputScene scene ((int) state.range (0));
    auto& roll = *scene.roll;
    const juce::KeyPress selectAll ('a', juce::ModifierKeys::ctrlModifier, 0);
    const juce::KeyPress erase (juce::KeyPress::deleteKey);
    for (auto _ : state)
    {
        roll.keyPressed (selectAll);
        roll.keyPressed (erase);
        state.PauseTiming();
        if (scene.sequence.noteCount() != 0)
            state.SkipWithError ("the notes were not deleted");
        scene.sequence.undo();
        roll.syncModelSnapshot();
        scene.sequence.releaseRetiredNotes();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_RollSelectAllAndDelete)->Arg (20000)->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
using namespace glimmerkey;

// Ctrl+A then Shift+Up among `state.range (0)` notes: every note a semitone higher in one undo
// step, its publish and the refresh of the roll's note copy (the undo after is outside the timing).
void BM_RollUpOnEverySelectedNote (benchmark::State& state)
{
    benchinput::RollInputScene scene ((int) state.range (0));
    auto& roll = *scene.roll;
    roll.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0));
    const juce::KeyPress up (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0);
    const int firstPitch = roll.notes()[0].noteNumber;
    for (auto _ : state)
    {
        roll.keyPressed (up);
        roll.syncModelSnapshot();
        state.PauseTiming();
        if (roll.notes()[0].noteNumber != firstPitch + 1 || roll.context().state.selection.notes.size() != roll.notes().size())
        {
            state.SkipWithError ("Shift+Up did not move every note a semitone");
            break;
        }
        scene.sequence.undo();
        roll.syncModelSnapshot();
        scene.sequence.releaseRetiredNotes();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_RollUpOnEverySelectedNote)->Arg (20000)->Arg (200000)->Unit (benchmark::kMillisecond);

// One idle tick of the roll (the transport stopped) with every one of `state.range (0)` notes
// selected: the roll's timer steps and what the header's scope asks of it each tick.
void BM_RollIdleTickWithEveryNoteSelected (benchmark::State& state)
{
    benchinput::RollInputScene scene ((int) state.range (0));
    auto& roll = *scene.roll;
    roll.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0));
    roll.visualizers().playheadPitches();
    for (auto _ : state)
    {
        roll.syncModelSnapshot();
        roll.registries().timerSteps.run (roll.context());
        benchmark::DoNotOptimize (roll.visualizers().playheadPitches());
    }
}
BENCHMARK (BM_RollIdleTickWithEveryNoteSelected)->Arg (20000)->Arg (200000)->Unit (benchmark::kMicrosecond);

// What the header's scope asks on the first tick after a selection of `state.range (0)` notes
// changed (one note out of every note, or back in): the selected notes' lowest pitches found again.
void BM_RollScopeAskAfterTheSelectionChanged (benchmark::State& state)
{
    benchinput::RollInputScene scene ((int) state.range (0));
    auto& roll = *scene.roll;
    roll.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0));
    roll.visualizers().playheadPitches();
    auto& selection = roll.context().state.selection.notes;
    const int id = roll.notes()[0].id;
    bool dropIt = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (dropIt)
            selection.erase (id);
        else
            selection.insert (id);
        dropIt = ! dropIt;
        state.ResumeTiming();
        benchmark::DoNotOptimize (roll.visualizers().playheadPitches());
    }
}
BENCHMARK (BM_RollScopeAskAfterTheSelectionChanged)->Arg (20000)->Arg (200000)->Unit (benchmark::kMicrosecond);
} // namespace

#include "pianoroll/core/ChordReadouts.h"
#include "pianoroll/core/RollState.h"

namespace
{
using namespace glimmerkey;

// The status line's readout while playing, over `state.range (0)` notes: what sounds at the
// playhead half way through them and the keys of every note before it (the window works it out
// every fifteenth tick while playing).
void BM_RollPlayheadReadout (benchmark::State& state)
{
    benchinput::RollInputScene scene ((int) state.range (0));
    auto& roll = *scene.roll;
    roll.syncModelSnapshot();
    auto& transport = roll.state.transport;
    transport.playing.store (true);
    transport.playheadBeat.store (scene.sequence.noteCount() * 0.125);
    for (auto _ : state)
        benchmark::DoNotOptimize (pianoroll::playheadChordText (roll.context()));
    transport.playing.store (false);
}
BENCHMARK (BM_RollPlayheadReadout)->Arg (200000)->Unit (benchmark::kMillisecond);
} // namespace
