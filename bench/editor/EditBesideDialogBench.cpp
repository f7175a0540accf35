// One note nudged with Right beside an open quantize dialog whose preview moves the notes of a
// whole sketch of 200,000 bent notes (Ctrl+A, Shift+Q to whole beats, then one note selected),
// beside the same nudge with no dialog open. Between two presses the dialog shows a new preview
// (its strength changed), as a musician tries its settings. The nudge's undo step must cost what the nudge changed: a step that
// took the preview for an edit of its own rebased against the whole sketch at each press.
#include "WindowBenchSteps.h"

#include "dialogs/tidy/QuantizeDialog.h"
#include "editor/bench/EditorBench.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/tidy/QuantizeSession.h"
#include "pianoroll/tidy/TidyState.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>

namespace
{
void editorNudgesOneNoteBesideAQuantizeDialog (benchmark::State& state)
{
    const bool dialogOpen = state.range (1) != 0;
    glimmerkey::test::EditorBench bench (glimmerkey::benchsupport::wholeWindowOn (glimmerkey::benchsupport::bentSketch ((int) state.range (0))));
    glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    auto& sequence = bench.processor().getMainSequence();
    const auto opening = sequence.copyNotes();
    auto& roll = bench.views().roll;
    const auto& context = roll.context();
    if (dialogOpen)
    {
        // To whole beats: the preview moves seven notes in eight.
        auto& tidy = context.registries.folderStates.get<glimmerkey::pianoroll::TidyState>();
        tidy.lastQuantize = {};
        tidy.lastQuantize.startGrid = 1;
        tidy.lastQuantize.startGridAuto = false;
        tidy.hasLastQuantize = true;
        // An edit before the dialog opens: the history's newest step.
        bench.input().pressKey (juce::KeyPress (juce::KeyPress::rightKey, {}, 0), &roll);
        bench.tick();
        bench.input().pressKey (juce::KeyPress ('Q', juce::ModifierKeys::shiftModifier, 0), &roll);
        bench.tick (2);
    }
    const auto previewed = sequence.copyNotes();
    std::size_t moved = 0;
    for (std::size_t i = 0; i < std::min (opening.size(), previewed.size()); ++i)
        moved += opening[i].startBeat != previewed[i].startBeat || opening[i].lengthBeats != previewed[i].lengthBeats ? 1 : 0;
    // One note selected, as a click on it selects it (the dialog may lie over the notes).
    auto& selection = context.state.selection;
    selection.clear();
    selection.notes.insert (previewed[previewed.size() / 2].id);
    selection.primaryId = previewed[previewed.size() / 2].id;
    bench.tick (2);

    const auto right = juce::KeyPress (juce::KeyPress::rightKey, {}, 0);
    double totalMs = 0, slowestMs = 0;
    float strength = 0.8f;
    for (auto _ : state)
    {
        // A new preview between two presses, as a musician tries the dialog's settings: the
        // history has not seen the notes it wrote.
        state.PauseTiming();
        if (auto* dialog = glimmerkey::pianoroll::quantizeSession::openDialog (roll.editSessions()))
        {
            strength = strength > 0.7f ? 0.6f : 0.8f;
            auto settings = dialog->settings;
            settings.startStrength = strength;
            dialog->settings = settings;
            dialog->onChange (settings);
            bench.tick();
        }
        state.ResumeTiming();
        const double ms = glimmerkey::benchsupport::keyAndTickMs (bench, right);
        totalMs += ms;
        slowestMs = std::max (slowestMs, ms);
    }
    state.counters["keyMs"] = totalMs / (double) state.iterations();
    state.counters["slowestMs"] = slowestMs;
    state.counters["previewMoved"] = (double) moved;
    state.counters["selected"] = (double) roll.context().state.selection.notes.size();
    state.counters["undoSteps"] = (double) sequence.undoDepth();
    state.counters["undoMB"] = (double) sequence.undoBytes() / (1024.0 * 1024.0);
}
// Range 1: 0 no dialog, 1 the quantize dialog open over every note.
BENCHMARK (editorNudgesOneNoteBesideAQuantizeDialog)
    ->Args ({ 200000, 0 })
    ->Args ({ 200000, 1 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (10);
} // namespace
