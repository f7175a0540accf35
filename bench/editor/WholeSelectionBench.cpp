// What a musician does with a whole big selection in the window, key by key: Ctrl+A with the
// Select tool and with the Point tool (every pitch point of every note), Right and Left in turn
// (the whole sketch nudged in time), a Shift+Up followed by Ctrl+Z and Ctrl+Y in turn, and a
// Shift+click on one note among them; each followed by the window's next two timer ticks and one
// full paint at 1920 x 1080, with the key's, the ticks' and the paint's shares beside the total.
// Beside them, the window catching up with ten thousand notes moved far along the sketch, and
// every pitch point nudged in time with the Point tool.
#include "WindowBenchSteps.h"

#include "editor/bench/EditorBench.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <utility>
#include <vector>

namespace
{
/** The window over `notes` bent notes, its first-run question answered and its first ticks run. */
struct WholeSelectionWindow
{
    explicit WholeSelectionWindow (int notes) : bench (glimmerkey::benchsupport::wholeWindowOn (glimmerkey::benchsupport::bentSketch (notes)))
    {
        bench.answerFirstRun();
        bench.tick (2);
    }

    PianoRollEditor& roll() { return bench.views().roll; }

    void press (const juce::KeyPress& key) { bench.input().pressKey (key, &roll()); }

    /** `act` and the window's two ticks and a full paint after it, each share added to its sum. */
    void timeStep (const std::function<void()>& act, double& actMs, double& ticksMs, double& paintMs)
    {
        glimmerkey::benchsupport::timeStepTicksAndPaint (bench, image, act, actMs, ticksMs, paintMs);
    }

    glimmerkey::test::EditorBench bench;
    juce::Image image { juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType() };
};

const juce::KeyPress ctrlA ('a', juce::ModifierKeys::ctrlModifier, 0);
const juce::KeyPress ctrlD ('d', juce::ModifierKeys::ctrlModifier, 0);

void setCounters (benchmark::State& state, double keyMs, double ticksMs, double paintMs)
{
    const auto runs = (double) state.iterations();
    state.counters["keyMs"] = keyMs / runs;
    state.counters["ticksMs"] = ticksMs / runs;
    state.counters["paintMs"] = paintMs / runs;
}

/** Ctrl+A over `state.range (0)` bent notes, with the Select tool or (range 1) the Point tool;
    Ctrl+D between runs, untimed. */
void editorSelectsEveryBentNoteWithTheTool (benchmark::State& state)
{
    WholeSelectionWindow window ((int) state.range (0));
    if (state.range (1) != 0)
        window.press (juce::KeyPress ('p', {}, 0));
    double keyMs = 0, ticksMs = 0, paintMs = 0;
    for (auto _ : state)
    {
        window.timeStep ([&] { window.press (ctrlA); }, keyMs, ticksMs, paintMs);
        state.PauseTiming();
        const auto& selection = window.roll().context().state.selection;
        state.counters["selected"] = (double) (state.range (1) != 0 ? selection.points.size() : selection.notes.size());
        window.press (ctrlD);
        window.bench.tick (2);
        state.ResumeTiming();
    }
    setCounters (state, keyMs, ticksMs, paintMs);
}
BENCHMARK (editorSelectsEveryBentNoteWithTheTool)->Args ({ 200000, 0 })->Args ({ 200000, 1 })->Unit (benchmark::kMillisecond)->Iterations (3);

/** Ctrl+A, then Right and Left in turn: every note nudged along the timeline. */
void editorNudgesEveryBentNoteInTime (benchmark::State& state)
{
    WholeSelectionWindow window ((int) state.range (0));
    window.press (ctrlA);
    window.bench.tick (2);
    bool right = false;
    double keyMs = 0, ticksMs = 0, paintMs = 0;
    for (auto _ : state)
    {
        right = ! right;
        const juce::KeyPress key (right ? juce::KeyPress::rightKey : juce::KeyPress::leftKey, {}, 0);
        window.timeStep ([&] { window.press (key); }, keyMs, ticksMs, paintMs);
    }
    setCounters (state, keyMs, ticksMs, paintMs);
}
BENCHMARK (editorNudgesEveryBentNoteInTime)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (4);

/** Ctrl+A, Shift+Up, then Ctrl+Z and Ctrl+Y in turn: the whole move undone and redone. */
void editorUndoesMoveOfEveryBentNote (benchmark::State& state)
{
    WholeSelectionWindow window ((int) state.range (0));
    window.press (ctrlA);
    window.press (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0));
    window.bench.tick (2);
    bool undo = false;
    double keyMs = 0, ticksMs = 0, paintMs = 0;
    for (auto _ : state)
    {
        undo = ! undo;
        const juce::KeyPress key (undo ? 'z' : 'y', juce::ModifierKeys::ctrlModifier, 0);
        window.timeStep ([&] { window.press (key); }, keyMs, ticksMs, paintMs);
    }
    setCounters (state, keyMs, ticksMs, paintMs);
}
BENCHMARK (editorUndoesMoveOfEveryBentNote)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (4);

/** Ctrl+A, then a Shift+click on a note in view, in and out of the selection in turn. */
void editorShiftClicksNoteAmongBentNotes (benchmark::State& state)
{
    WholeSelectionWindow window ((int) state.range (0));
    auto& roll = window.roll();
    window.press (ctrlA);
    window.bench.tick (2);
    const auto& geometry = roll.surface().geometry();
    const auto& first = roll.context().model.notes()[0];
    const juce::Point<float> onNote { geometry.beatToX (first.startBeat + 0.1),
                                      geometry.noteRowToY (first.noteNumber) + 2.0f };
    const auto inWindow = roll.getBounds().getPosition() + onNote.roundToInt();
    double keyMs = 0, ticksMs = 0, paintMs = 0;
    for (auto _ : state)
        window.timeStep ([&] { window.bench.input().click (inWindow, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier); },
                         keyMs, ticksMs, paintMs);
    setCounters (state, keyMs, ticksMs, paintMs);
    state.counters["selected"] = (double) roll.context().state.selection.notes.size();
}
BENCHMARK (editorShiftClicksNoteAmongBentNotes)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (4);

/** The first press in the roll after Ctrl+A (and the window's ticks after it): a click on a note
    of the selection (range 1: 0) or on an empty spot above the notes (1). Ctrl+D, Ctrl+A and their
    ticks between runs, untimed. */
void editorPressesFirstAfterSelectingEveryNote (benchmark::State& state)
{
    WholeSelectionWindow window ((int) state.range (0));
    auto& roll = window.roll();
    const auto& geometry = roll.surface().geometry();
    const auto& first = roll.context().model.notes()[0];
    const juce::Point<float> onNote { geometry.beatToX (first.startBeat + 0.1), geometry.noteRowToY (first.noteNumber) + 2.0f };
    const juce::Point<float> offNotes { geometry.beatToX (first.startBeat + 0.1), geometry.noteRowToY (127) + 2.0f };
    const auto inWindow = roll.getBounds().getPosition() + (state.range (1) == 0 ? onNote : offNotes).roundToInt();
    double keyMs = 0, ticksMs = 0, paintMs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        window.press (ctrlD);
        window.bench.tick (2);
        window.press (ctrlA);
        window.bench.tick (2);
        state.ResumeTiming();
        window.timeStep ([&] { window.bench.input().click (inWindow, juce::ModifierKeys::leftButtonModifier); }, keyMs, ticksMs, paintMs);
    }
    setCounters (state, keyMs, ticksMs, paintMs);
    state.counters["selected"] = (double) roll.context().state.selection.notes.size();
}
BENCHMARK (editorPressesFirstAfterSelectingEveryNote)->Args ({ 200000, 0 })->Args ({ 200000, 1 })->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace

namespace
{
/** The window's two ticks and full paint after the first 10,000 of `state.range (0)` bent notes
    moved 20,000 beats along the sketch (past most of the others) in one step and back in the
    next (a paste's worth of notes dragged far, or its undo): the roll's copy and its index of the
    notes in time catch up. */
void editorCatchesUpWithTenThousandNotesMovedFar (benchmark::State& state)
{
    WholeSelectionWindow window ((int) state.range (0));
    auto& sequence = window.bench.processor().getMainSequence();
    std::vector<std::pair<int, double>> moving;
    for (const auto& n : sequence.copyNotes())
        if (moving.size() < 10000)
            moving.push_back ({ n.id, n.startBeat });
    bool away = false;
    double moveMs = 0, ticksMs = 0, paintMs = 0;
    for (auto _ : state)
    {
        away = ! away;
        window.timeStep (
            [&] {
                const glimmerkey::model::NoteSequence::BatchScope batch (sequence);
                for (const auto& [id, start] : moving)
                    sequence.setNoteTiming (id, start + (away ? 20000.0 : 0.0), 0.5);
            },
            moveMs, ticksMs, paintMs);
    }
    setCounters (state, moveMs, ticksMs, paintMs);
}
BENCHMARK (editorCatchesUpWithTenThousandNotesMovedFar)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (4);
} // namespace

namespace
{
/** With the Point tool, Ctrl+A (every pitch point of every note), then Right and Left in turn:
    every point nudged along its note, each moved note's LFOs refitted to its curve. */
void editorNudgesEveryPitchPointInTime (benchmark::State& state)
{
    WholeSelectionWindow window ((int) state.range (0));
    window.press (juce::KeyPress ('p', {}, 0));
    window.press (ctrlA);
    window.bench.tick (2);
    bool right = false;
    double keyMs = 0, ticksMs = 0, paintMs = 0;
    for (auto _ : state)
    {
        right = ! right;
        const juce::KeyPress key (right ? juce::KeyPress::rightKey : juce::KeyPress::leftKey, {}, 0);
        window.timeStep ([&] { window.press (key); }, keyMs, ticksMs, paintMs);
    }
    setCounters (state, keyMs, ticksMs, paintMs);
}
BENCHMARK (editorNudgesEveryPitchPointInTime)->Arg (20000)->Unit (benchmark::kMillisecond)->Iterations (2);
} // namespace
