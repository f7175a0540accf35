// The same edit key pressed again and again over every note of a sketch of 200,000 bent notes
// grown by pastes of smart copies (its last 40,000 notes are 20,000 groups of two, stored after
// the rest and out of time order): Right, Ctrl+Up and Ctrl+Down in turn, Shift+Down and Shift+Up
// in turn, and Q (quantize again, to whole beats). No press is undone, so the undo history fills up step by step
// as a musician's would and, past its budget, drops its oldest steps. Each press is timed with
// the window's next tick, and the slowest press is kept beside the mean.
#include "WindowBenchSteps.h"

#include "editor/bench/EditorBench.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/tidy/TidyState.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{
constexpr int keyStepsGrouped = 40000;

/** `count` bent notes, the last `keyStepsGrouped` of them pasted smart copies: groups of two
    sharing the first one's shape, placed over the first half of the sketch. */
juce::MemoryBlock keyStepsGroupedSketch (int count)
{
    glimmerkey::model::NoteSequence::NoteList notes;
    notes.reserve ((size_t) count);
    const int plain = std::max (0, count - keyStepsGrouped);
    for (int i = 0; i < plain; ++i)
        notes.push_back (glimmerkey::benchsupport::bentNote (i));
    for (int k = 0; plain + k < count; ++k)
    {
        auto copy = glimmerkey::benchsupport::bentNote ((k / 2) * 5 + 3);
        copy.startBeat += (k % 2) * 4.0;
        copy.groupId = k / 2 + 1;
        notes.push_back (copy);
    }
    return glimmerkey::benchsupport::sketchFileOf (notes);
}

struct KeyStepsWindow
{
    explicit KeyStepsWindow (int notes) : bench (glimmerkey::benchsupport::wholeWindowOn (keyStepsGroupedSketch (notes)))
    {
        glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    }

    /** The key in the roll and the window's next tick: milliseconds. */
    double press (const juce::KeyPress& key) { return glimmerkey::benchsupport::keyAndTickMs (bench, key); }

    glimmerkey::test::EditorBench bench;
};

/** The key of press `n` for the kind of `state.range (1)`: 0 Right, 1 Ctrl+Up / Ctrl+Down,
    2 Shift+Down / Shift+Up, 3 Q. */
juce::KeyPress keyStepsKey (int64_t kind, int n)
{
    const bool odd = (n % 2) != 0;
    switch (kind)
    {
        case 0: return juce::KeyPress (juce::KeyPress::rightKey, {}, 0);
        case 1: return juce::KeyPress (odd ? juce::KeyPress::downKey : juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier, 0);
        case 2: return juce::KeyPress (odd ? juce::KeyPress::upKey : juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0);
        default: return juce::KeyPress ('q', {}, 0);
    }
}

void editorRepeatsKeyOverGroupedBentSketch (benchmark::State& state)
{
    KeyStepsWindow window ((int) state.range (0));
    auto& roll = window.bench.views().roll;
    auto& tidy = roll.context().registries.folderStates.get<glimmerkey::pianoroll::TidyState>();
    // Q to whole beats at 80 %: each press moves the notes off the beat a fifth as far again.
    tidy.lastQuantize = {};
    tidy.lastQuantize.startGrid = 1;
    tidy.lastQuantize.startGridAuto = false;
    tidy.hasLastQuantize = true;
    auto& sequence = window.bench.processor().getMainSequence();
    double totalMs = 0, slowestMs = 0;
    int n = 0;
    for (auto _ : state)
    {
        const double ms = window.press (keyStepsKey (state.range (1), n++));
        totalMs += ms;
        slowestMs = std::max (slowestMs, ms);
    }
    state.counters["keyMs"] = totalMs / (double) state.iterations();
    state.counters["slowestMs"] = slowestMs;
    state.counters["undoSteps"] = (double) sequence.undoDepth();
    state.counters["undoMB"] = (double) sequence.undoBytes() / (1024.0 * 1024.0);
    state.counters["selected"] = (double) roll.context().state.selection.notes.size();
}
BENCHMARK (editorRepeatsKeyOverGroupedBentSketch)
    ->Args ({ 200000, 0 })
    ->Args ({ 200000, 1 })
    ->Args ({ 200000, 2 })
    ->Args ({ 200000, 3 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (12);
// Right pressed until the history holds more than its budget and drops its oldest steps.
BENCHMARK (editorRepeatsKeyOverGroupedBentSketch)->Args ({ 200000, 0 })->Unit (benchmark::kMillisecond)->Iterations (90);
} // namespace
