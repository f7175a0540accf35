#include "RollInputBench.h"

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
