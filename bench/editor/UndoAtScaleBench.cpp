// Undo and redo of whole-sketch edits in the whole window over 200,000 bent notes, as a musician
// presses them: Ctrl+A, then a transpose key (Shift+Down, Ctrl+Shift+Down), then Ctrl+Z and
// Ctrl+Y, each key timed on its own up to the window's next tick; the same Ctrl+Z and Ctrl+Y
// with the Chop dialog open over every note (its preview steps aside for the undo and comes back
// after); and K (the last chop again) over every note, with the process's peak resident size.
#include "WindowBenchSteps.h"

#include "editor/bench/EditorBench.h"
#include "dialogs/chop/ChopDialog.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/chopgen/ChopGeneratorState.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "support/BentSketch.h"
#include "support/HeldJobs.h"
#include "support/ProcessStatus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>

namespace
{
/** The window at 1920 x 1080 opened on `notes` bent notes, every note selected by Ctrl+A. */
struct UndoScaleWindow
{
    static glimmerkey::test::EditorBench::Options optionsFor (int notes, glimmerkey::platform::JobRegistry* jobs)
    {
        auto options = glimmerkey::benchsupport::wholeWindowOn (glimmerkey::benchsupport::bentSketch (notes));
        options.jobs = jobs;
        return options;
    }

    /** With `jobs`, the window's jobs wait for the benchmark to run them, as a job thread would. */
    explicit UndoScaleWindow (int notes, glimmerkey::platform::JobRegistry* jobs = nullptr) : bench (optionsFor (notes, jobs))
    {
        bench.answerFirstRun();
        bench.tick (2);
        press (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0));
    }

    /** The key in the roll and the window's next tick: milliseconds. */
    double press (const juce::KeyPress& key) { return glimmerkey::benchsupport::keyAndTickMs (bench, key); }

    glimmerkey::test::EditorBench bench;
};

const juce::KeyPress undoKey ('z', juce::ModifierKeys::ctrlModifier, 0);
const juce::KeyPress redoKey ('y', juce::ModifierKeys::ctrlModifier, 0);

/** The key of `state.range (1)` (0: Shift+Down, 1: Ctrl+Shift+Down) over every note, then Ctrl+Z
    and Ctrl+Y: each key's milliseconds on the message thread ("editMs", "undoMs", "redoMs"), and
    of the jobs the edit started as the job thread runs them ("editJobMs") and their completions on
    the message thread ("editDoneMs"). */
void editorUndoesWholeSketchTranspose (benchmark::State& state)
{
    glimmerkey::test::HeldJobs jobs;
    UndoScaleWindow window ((int) state.range (0), &jobs);
    const auto mods = state.range (1) == 0 ? juce::ModifierKeys::shiftModifier
                                           : juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);
    const juce::KeyPress down (juce::KeyPress::downKey, mods, 0), up (juce::KeyPress::upKey, mods, 0);
    double editMs = 0, jobMs = 0, doneMs = 0, undoMs = 0, redoMs = 0;
    bool goDown = false;
    auto& sequence = window.bench.processor().getMainSequence();
    jobs.holding = true;
    for (auto _ : state)
    {
        goDown = ! goDown;
        const int depth = sequence.undoDepth();
        editMs += window.press (goDown ? down : up);
        while (! jobs.held.empty())
        {
            auto start = std::chrono::steady_clock::now();
            jobs.runJobs();
            jobMs += glimmerkey::benchsupport::msSince (start);
            start = std::chrono::steady_clock::now();
            jobs.deliver();
            doneMs += glimmerkey::benchsupport::msSince (start);
        }
        if (sequence.undoDepth() == depth && ! sequence.canUndo())
        {
            state.SkipWithError ("the key recorded no step");
            break;
        }
        undoMs += window.press (undoKey);
        redoMs += window.press (redoKey);
        state.PauseTiming();
        while (! jobs.held.empty())
        {
            jobs.runJobs();
            jobs.deliver();
        }
        state.ResumeTiming();
    }
    const auto runs = (double) state.iterations();
    state.counters["editMs"] = editMs / runs;
    state.counters["editJobMs"] = jobMs / runs;
    state.counters["editDoneMs"] = doneMs / runs;
    state.counters["undoMs"] = undoMs / runs;
    state.counters["redoMs"] = redoMs / runs;
}
BENCHMARK (editorUndoesWholeSketchTranspose)->Args ({ 200000, 0 })->Args ({ 200000, 1 })->Unit (benchmark::kMillisecond)->Iterations (3);

/** Runs the window's posted messages and ticks until the Chop dialog's chop job has landed. */
void waitForChop (glimmerkey::test::EditorBench& bench, const glimmerkey::dialogs::ChopDialog& dialog)
{
    for (int i = 0; i < 100000 && dialog.isWorking(); ++i)
    {
        juce::Thread::sleep (1);
        bench.runPostedMessages();
    }
    bench.tick();
}

/** Shift+Down over every note, then Ctrl+K, the Chop dialog's slices set to `state.range (1)`
    (4, its first: more parts than can play, so nothing is previewed; 2: every note previewed
    chopped): with it open over every note, Ctrl+Z and Ctrl+Y ("undoMs", "redoMs"): the dialog's
    preview steps aside for each and comes back. */
void editorUndoesBesideChopDialog (benchmark::State& state)
{
    UndoScaleWindow window ((int) state.range (0));
    auto& roll = window.bench.views().roll;
    window.press (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0));
    window.press (juce::KeyPress ('k', juce::ModifierKeys::ctrlModifier, 0));
    auto* dialog = glimmerkey::pianoroll::chopSession::openDialog (roll.editSessions());
    if (dialog == nullptr)
    {
        state.SkipWithError ("Ctrl+K did not open the Chop dialog");
        return;
    }
    waitForChop (window.bench, *dialog);
    if (dialog->sliceCount() != (int) state.range (1))
    {
        dialog->slicesSlider.setValue ((double) state.range (1), juce::sendNotificationSync);
        waitForChop (window.bench, *dialog);
    }
    double undoMs = 0, redoMs = 0;
    for (auto _ : state)
    {
        undoMs += window.press (undoKey);
        redoMs += window.press (redoKey);
    }
    const auto runs = (double) state.iterations();
    state.counters["undoMs"] = undoMs / runs;
    state.counters["redoMs"] = redoMs / runs;
    state.counters["chopped"] = window.bench.processor().getMainSequence().copyNotes().front().chopOn ? 1.0 : 0.0;
}
BENCHMARK (editorUndoesBesideChopDialog)->Args ({ 200000, 4 })->Args ({ 200000, 2 })->Unit (benchmark::kMillisecond)->Iterations (3);

/** The process's resident size now and at its peak since peakResidentFromNow(), in megabytes. */
double residentMB (const char* field)
{
    return glimmerkey::testsupport::processStatusMb (field);
}

void peakResidentFromNow()
{
    std::ofstream ("/proc/self/clear_refs") << "5";
}

/** The last chop set to `state.range (1)` slices (as a Save of the Chop dialog leaves it; 0: no
    chop made yet, so K opens the Chop dialog, whose first chop is of 4 slices), then K over every
    note: the message thread's share of it, the key and the window's next tick ("kMs"), the jobs
    it started as the job thread runs them ("jobMs") and their completions on the message thread
    ("doneMs"), the notes after, and the process's resident size before K ("beforeMB") and at its
    peak during K and the ticks after ("peakMB"). */
void editorQuickChopsWholeSketch (benchmark::State& state)
{
    glimmerkey::test::HeldJobs jobs;
    UndoScaleWindow window ((int) state.range (0), &jobs);
    auto& roll = window.bench.views().roll;
    auto& sequence = window.bench.processor().getMainSequence();
    double kMs = 0, jobMs = 0, doneMs = 0, beforeMB = 0, peakMB = 0;
    jobs.holding = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto& generator = roll.context().registries.folderStates.get<glimmerkey::pianoroll::ChopGeneratorState>();
        generator.last.slices = (int) std::max<int64_t> (state.range (1), 2);
        generator.hasLastChop = state.range (1) > 0;
        window.bench.tick (2);
        while (! jobs.held.empty())
        {
            jobs.runJobs();
            jobs.deliver();
        }
        beforeMB = residentMB ("VmRSS");
        peakResidentFromNow();
        state.ResumeTiming();
        kMs += window.press (juce::KeyPress ('k', {}, 0));
        while (! jobs.held.empty())
        {
            auto start = std::chrono::steady_clock::now();
            jobs.runJobs();
            jobMs += glimmerkey::benchsupport::msSince (start);
            start = std::chrono::steady_clock::now();
            jobs.deliver();
            doneMs += glimmerkey::benchsupport::msSince (start);
        }
        if (auto* dialog = glimmerkey::pianoroll::chopSession::openDialog (roll.editSessions()))
            waitForChop (window.bench, *dialog);
        window.bench.tick (2);
        peakMB = residentMB ("VmHWM");
    }
    state.counters["kMs"] = kMs / (double) state.iterations();
    state.counters["jobMs"] = jobMs / (double) state.iterations();
    state.counters["doneMs"] = doneMs / (double) state.iterations();
    state.counters["notesAfter"] = (double) sequence.noteCount();
    state.counters["beforeMB"] = beforeMB;
    state.counters["peakMB"] = peakMB;
}
BENCHMARK (editorQuickChopsWholeSketch)->Args ({ 200000, 0 })->Args ({ 200000, 2 })->Args ({ 200000, 4 })->Unit (benchmark::kMillisecond)->Iterations (1);
} // namespace
