// The Chop dialog's Bake over a big sketch, as a musician who chopped every note and turns the
// chop into plain notes waits for it: `state.range (0)` bent notes, Ctrl+A, Ctrl+K, the slices
// slider set to 2 (so every note's parts can play), the preview's chop finished, then Bake. The
// window's jobs are held: `messageMs` is what the message thread spends in the click and in the
// completions it is handed (the time the window cannot paint: the click, `takenInMs` taking the
// parts in, `ticksMs` the window's next two ticks), `jobMs` the work done away from it, `bakeMs`
// both. The run is one iteration, as Bake changes the sketch.
#include "WindowBenchSteps.h"

#include "dialogs/chop/ChopDialog.h"
#include "editor/bench/EditorBench.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/BentSketch.h"
#include "support/HeldJobs.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
void editorBakesChopOfBentSketch (benchmark::State& state)
{
    glimmerkey::test::HeldJobs jobs; // outlives the window, as the window's pool does
    auto options = glimmerkey::benchsupport::wholeWindowOn (glimmerkey::benchsupport::bentSketch ((int) state.range (0)));
    options.jobs = &jobs;
    glimmerkey::test::EditorBench bench (std::move (options));
    glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    auto& roll = bench.views().roll;
    bench.input().pressKey (juce::KeyPress ('k', juce::ModifierKeys::ctrlModifier, 0), &roll);
    bench.tick();
    auto* dialog = glimmerkey::pianoroll::chopSession::openDialog (roll.editSessions());
    if (dialog == nullptr)
    {
        state.SkipWithError ("Ctrl+K did not open the Chop dialog");
        return;
    }
    dialog->slicesSlider.setValue (2, juce::sendNotificationSync);
    jobs.runAndDeliver();
    bench.tick (2);
    const auto notesBefore = bench.processor().getMainSequence().noteCount();
    jobs.holding = true;
    for (auto _ : state)
    {
        double messageMs = 0, jobMs = 0, takenInMs = 0;
        auto start = std::chrono::steady_clock::now();
        dialog->bakeButton.onClick();
        const double clickMs = glimmerkey::benchsupport::msSince (start);
        messageMs += clickMs;
        // Every job the click started, and those their completions start, run to the end.
        while (! jobs.held.empty())
        {
            start = std::chrono::steady_clock::now();
            jobs.runJobs();
            jobMs += glimmerkey::benchsupport::msSince (start);
            start = std::chrono::steady_clock::now();
            jobs.deliver();
            takenInMs += glimmerkey::benchsupport::msSince (start);
        }
        messageMs += takenInMs;
        start = std::chrono::steady_clock::now();
        bench.tick (2);
        const double ticksMs = glimmerkey::benchsupport::msSince (start);
        messageMs += ticksMs;
        state.counters["clickMs"] = clickMs;
        state.counters["takenInMs"] = takenInMs;
        state.counters["ticksMs"] = ticksMs;
        state.counters["messageMs"] = messageMs;
        state.counters["jobMs"] = jobMs;
        state.counters["bakeMs"] = messageMs + jobMs;
    }
    jobs.holding = false;
    state.counters["notesBefore"] = (double) notesBefore;
    state.counters["notesAfter"] = (double) bench.processor().getMainSequence().noteCount();
    state.counters["selected"] = (double) roll.context().state.selection.notes.size();
    state.counters["dialogOpen"] = glimmerkey::pianoroll::chopSession::openDialog (roll.editSessions()) != nullptr ? 1.0 : 0.0;
}
BENCHMARK (editorBakesChopOfBentSketch)
    ->Arg (2000)
    ->Arg (8000)
    ->Arg (200000)
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);
} // namespace
