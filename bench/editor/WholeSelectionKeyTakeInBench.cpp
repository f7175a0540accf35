// The key edits of a whole selection of bent notes in the window, each press split into what the
// roll's take-in of the store's new cells costs and the rest (the edit and the store's publish):
// Ctrl+Left / Ctrl+Right in turn (every note moved in time), Ctrl+Down / Ctrl+Up in turn (an
// octave), Shift+Up / Shift+Down in turn (a semitone) and Ctrl+Shift+Up pressed again after the
// chord's first copy (the copies moved up a semitone each press; the sketch is then twice the notes
// it was opened with). Every other press is timed
// with the window's next tick; after each of the others the roll's take-in is timed again apart,
// from the cells the roll held before it, and then the letting go of those cells.
#include "WindowBenchSteps.h"

#include "editor/bench/EditorBench.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/keys/AddedCopiesJob.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <juce_core/juce_core.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace
{
using glimmerkey::benchsupport::msSince;

juce::KeyPress arrow (int code, int mods) { return juce::KeyPress (code, juce::ModifierKeys (mods), 0); }

/** The key of press `n` for the kind: 0 Ctrl+Left / Ctrl+Right, 1 Ctrl+Down / Ctrl+Up,
    2 Shift+Up / Shift+Down, 3 Ctrl+Shift+Up. */
juce::KeyPress takeInKey (int64_t kind, int n)
{
    const bool odd = (n % 2) != 0;
    const int ctrl = juce::ModifierKeys::ctrlModifier, shift = juce::ModifierKeys::shiftModifier;
    switch (kind)
    {
        case 0: return arrow (odd ? juce::KeyPress::rightKey : juce::KeyPress::leftKey, ctrl);
        case 1: return arrow (odd ? juce::KeyPress::upKey : juce::KeyPress::downKey, ctrl);
        case 2: return arrow (odd ? juce::KeyPress::downKey : juce::KeyPress::upKey, shift);
        default: return arrow (juce::KeyPress::upKey, ctrl | shift);
    }
}

void editorTakesInWholeSelectionKeyEdit (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (glimmerkey::benchsupport::wholeWindowOn (glimmerkey::benchsupport::bentSketch ((int) state.range (0))));
    glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    auto& roll = bench.views().roll;
    const auto& context = roll.context();
    const auto kind = state.range (1);
    // Ctrl+Left moves no note before the song's start: the sketch begins a bar in.
    if (kind == 0)
        glimmerkey::benchsupport::keyAndTickMs (bench, arrow (juce::KeyPress::rightKey, juce::ModifierKeys::ctrlModifier));
    if (kind == 3)
    {
        // The chord's first copy runs as a job; the presses after it move the copies.
        glimmerkey::benchsupport::keyAndTickMs (bench, takeInKey (kind, 0));
        while (glimmerkey::pianoroll::addedCopiesJob::isRunning (context))
        {
            juce::Thread::sleep (5);
            bench.tick();
        }
    }
    // Even presses are timed as they come; odd ones hold the cells the roll had, so that its
    // take-in can be timed again apart, and then how long letting go of those cells takes.
    double keyMs = 0, takeInMs = 0, dropMs = 0, slowestMs = 0;
    int n = 0, timedPresses = 0, replays = 0;
    for (auto _ : state)
    {
        const bool replay = (n % 2) != 0;
        auto before = replay ? context.model.notes().sharedCells() : nullptr;
        const double ms = glimmerkey::benchsupport::keyAndTickMs (bench, takeInKey (kind, n++));
        if (! replay)
        {
            keyMs += ms;
            slowestMs = std::max (slowestMs, ms);
            ++timedPresses;
            continue;
        }
        state.PauseTiming();
        {
            glimmerkey::pianoroll::RollNotes again;
            again.assign (before);
            auto start = std::chrono::steady_clock::now();
            again.assign (context.model.notes().sharedCells());
            takeInMs += msSince (start);
            // The roll let go of these cells in its take-in; here they are let go of last.
            start = std::chrono::steady_clock::now();
            before.reset();
            dropMs += msSince (start);
            ++replays;
        }
        state.ResumeTiming();
    }
    state.counters["keyMs"] = keyMs / std::max (timedPresses, 1);
    state.counters["takeInMs"] = takeInMs / std::max (replays, 1);
    state.counters["dropMs"] = dropMs / std::max (replays, 1);
    state.counters["slowestMs"] = slowestMs;
    state.counters["notes"] = (double) context.model.notes().size();
    state.counters["selected"] = (double) context.state.selection.notes.size();
}
BENCHMARK (editorTakesInWholeSelectionKeyEdit)
    ->Args ({ 200000, 0 })
    ->Args ({ 200000, 1 })
    ->Args ({ 200000, 2 })
    ->Args ({ 100000, 3 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (8);
} // namespace
