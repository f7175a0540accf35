// Edits of every note of a big sketch in the whole window: Ctrl+A, then Shift+Up and Shift+Down in
// turn over 20,000 and 200,000 bent notes, each followed by the window's next two timer ticks (the
// processor's copy of the notes, the saved-state mark, the playlist) and one full paint at
// 1920 x 1080, as a musician transposing a whole sketch waits for it; the key's, the ticks' and
// the paint's shares are given beside the total. Beside them, the other things a musician does to
// a whole big sketch from the window: Shift+wheel along it, Ctrl+K and the Chop dialog's Save over
// every note, Save Sketch As, Save Sketch and Open Sketch, and the plug-in's window opened again over
// a big sketch.
#include "WindowBenchSteps.h"

#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/files/EditorFileCommands.h"
#include "files/sketch/SketchFileCommands.h"
#include "support/BentSketch.h"
#include "support/HeldJobs.h"
#include "dialogs/chop/ChopDialog.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/chopgen/ChopSession.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <chrono>

namespace
{
using glimmerkey::benchsupport::bentSketch;

/** The window at 1920 x 1080 opened on `notes` bent notes, its first-run question answered and
    its first ticks run. */
struct BentSketchWindow
{
    static glimmerkey::test::EditorBench::Options optionsFor (int notes, glimmerkey::platform::JobRegistry* jobs)
    {
        auto options = glimmerkey::benchsupport::wholeWindowOn (bentSketch (notes));
        options.jobs = jobs;
        return options;
    }

    /** With `jobs`, the window's jobs wait for the benchmark to run them, as a job thread would. */
    explicit BentSketchWindow (int notes, glimmerkey::platform::JobRegistry* jobs = nullptr) : bench (optionsFor (notes, jobs))
    {
        bench.answerFirstRun();
        bench.tick (2);
    }

    /** Ctrl+A in the roll, and the ticks after it. */
    void selectEveryNote()
    {
        bench.input().pressKey (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0), &bench.views().roll);
        bench.tick (2);
    }

    glimmerkey::test::EditorBench bench;
};

} // namespace

namespace
{
void editorMovesEveryBentNoteBySemitone (benchmark::State& state)
{
    BentSketchWindow window ((int) state.range (0));
    auto& bench = window.bench;
    auto& roll = bench.views().roll;
    window.selectEveryNote();
    const juce::KeyPress shiftUp (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0);
    const juce::KeyPress shiftDown (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0);
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    bool up = false;
    double keyMs = 0, ticksMs = 0, paintMs = 0, stillMs = 0;
    for (auto _ : state)
    {
        up = ! up;
        auto start = std::chrono::steady_clock::now();
        bench.input().pressKey (up ? shiftUp : shiftDown, &roll);
        keyMs += glimmerkey::benchsupport::msSince (start);
        start = std::chrono::steady_clock::now();
        bench.tick (2);
        ticksMs += glimmerkey::benchsupport::msSince (start);
        start = std::chrono::steady_clock::now();
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        paintMs += glimmerkey::benchsupport::msSince (start);
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        bench.editor().paintEntireComponent (g, true);
        stillMs += glimmerkey::benchsupport::msSince (start);
        state.ResumeTiming();
    }
    const auto runs = (double) state.iterations();
    state.counters["keyMs"] = keyMs / runs;
    state.counters["ticksMs"] = ticksMs / runs;
    state.counters["paintMs"] = paintMs / runs;
    state.counters["stillPaintMs"] = stillMs / runs; // the same frame again, nothing changed (untimed)
    state.counters["selected"] = (double) roll.context().state.selection.notes.size();
}
BENCHMARK (editorMovesEveryBentNoteBySemitone)->Arg (20000)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (6);
} // namespace

namespace
{
/** Shift+wheel over the roll of a window showing `state.range (0)` bent notes (with
    `state.range (1)`, every one of them selected first by Ctrl+A): one wheel notch
    (the view travels along the timeline, away and back in turn), then the window's next tick and
    one full paint at 1920 x 1080, as a musician scrolling through a big sketch waits for each
    notch; the wheel's, the tick's and the paint's shares are given beside the total. */
void editorShiftWheelsAlongBentSketch (benchmark::State& state)
{
    BentSketchWindow window ((int) state.range (0));
    auto& bench = window.bench;
    auto& roll = bench.views().roll;
    if (state.range (1) != 0)
        window.selectEveryNote();
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
    }
    bool away = false;
    double wheelMs = 0, tickMs = 0, paintMs = 0;
    const auto scrollBefore = roll.context().state.view.scrollX;
    for (auto _ : state)
    {
        away = ! away;
        auto start = std::chrono::steady_clock::now();
        bench.input().wheel (over, 0.0f, away ? -0.5f : 0.5f, juce::ModifierKeys::shiftModifier);
        wheelMs += glimmerkey::benchsupport::msSince (start);
        start = std::chrono::steady_clock::now();
        bench.tick();
        tickMs += glimmerkey::benchsupport::msSince (start);
        start = std::chrono::steady_clock::now();
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        paintMs += glimmerkey::benchsupport::msSince (start);
        if (away && roll.context().state.view.scrollX == scrollBefore)
        {
            state.SkipWithError ("Shift+wheel did not move the view");
            break;
        }
    }
    const auto runs = (double) state.iterations();
    state.counters["wheelMs"] = wheelMs / runs;
    state.counters["tickMs"] = tickMs / runs;
    state.counters["paintMs"] = paintMs / runs;
}
BENCHMARK (editorShiftWheelsAlongBentSketch)->Args ({ 200000, 0 })->Args ({ 200000, 1 })->Unit (benchmark::kMillisecond)->Iterations (6);
} // namespace

namespace
{
/** Ctrl+A, then Ctrl+K over a window showing `state.range (0)` bent notes: from the key until the
    Chop dialog is up with its first preview ("openMs"), then its Save and the window's next tick
    ("saveMs"), as a musician chopping a whole sketch waits for each. */
void editorChopsEveryBentNoteThroughItsDialog (benchmark::State& state)
{
    BentSketchWindow window ((int) state.range (0));
    auto& bench = window.bench;
    auto& roll = bench.views().roll;
    window.selectEveryNote();
    double openMs = 0, saveMs = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        bench.input().pressKey (juce::KeyPress ('k', juce::ModifierKeys::ctrlModifier, 0), &roll);
        bench.tick();
        openMs += glimmerkey::benchsupport::msSince (start);
        auto* dialog = glimmerkey::pianoroll::chopSession::openDialog (roll.editSessions());
        if (dialog == nullptr || ! dialog->onSave)
        {
            state.SkipWithError ("Ctrl+K did not open the Chop dialog");
            break;
        }
        start = std::chrono::steady_clock::now();
        dialog->onSave();
        bench.tick();
        saveMs += glimmerkey::benchsupport::msSince (start);
    }
    const auto runs = (double) state.iterations();
    state.counters["openMs"] = openMs / runs;
    state.counters["saveMs"] = saveMs / runs;
}
BENCHMARK (editorChopsEveryBentNoteThroughItsDialog)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (1);
} // namespace

namespace
{
/** Runs the window's held jobs (as its job thread would) and hands their results to the message
    thread, until none is left: the jobs' time goes to `jobMs`, the completions' to `doneMs`. */
void finishHeldJobs (glimmerkey::test::HeldJobs& jobs, double& jobMs, double& doneMs)
{
    while (! jobs.held.empty())
    {
        auto start = std::chrono::steady_clock::now();
        jobs.runJobs();
        jobMs += glimmerkey::benchsupport::msSince (start);
        start = std::chrono::steady_clock::now();
        jobs.deliver();
        doneMs += glimmerkey::benchsupport::msSince (start);
    }
}

/** File > Save Sketch As over a window showing `state.range (0)` bent notes (the chooser answers
    at once with a new file), then File > Save Sketch to the file it bound: each from the command
    until it returns to the message loop ("saveAsMs", "saveMs"), the jobs it started as the job
    thread runs them ("saveAsJobMs", "saveJobMs") and their completions on the message thread
    ("saveAsDoneMs", "saveDoneMs"). */
void editorSavesBentSketch (benchmark::State& state)
{
    glimmerkey::test::HeldJobs jobs;
    BentSketchWindow window ((int) state.range (0), &jobs);
    auto& bench = window.bench;
    auto& sketches = bench.parts().files.sketches;
    double saveAsMs = 0, saveMs = 0, asJobMs = 0, asDoneMs = 0, jobMs = 0, doneMs = 0;
    int run = 0;
    jobs.holding = true;
    for (auto _ : state)
    {
        const auto file = bench.folder().getChildFile ("saved" + juce::String (++run) + ".gk");
        bench.choosers().answer = file;
        auto start = std::chrono::steady_clock::now();
        sketches.saveSketchAs();
        saveAsMs += glimmerkey::benchsupport::msSince (start);
        finishHeldJobs (jobs, asJobMs, asDoneMs);
        start = std::chrono::steady_clock::now();
        sketches.saveSketch();
        saveMs += glimmerkey::benchsupport::msSince (start);
        finishHeldJobs (jobs, jobMs, doneMs);
        if (! file.existsAsFile())
        {
            state.SkipWithError ("Save Sketch As wrote no file");
            break;
        }
        state.PauseTiming();
        file.deleteFile();
        bench.tick (2);
        state.ResumeTiming();
    }
    const auto runs = (double) state.iterations();
    state.counters["saveAsMs"] = saveAsMs / runs;
    state.counters["saveAsJobMs"] = asJobMs / runs;
    state.counters["saveAsDoneMs"] = asDoneMs / runs;
    state.counters["saveMs"] = saveMs / runs;
    state.counters["saveJobMs"] = jobMs / runs;
    state.counters["saveDoneMs"] = doneMs / runs;
}
BENCHMARK (editorSavesBentSketch)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace

namespace
{
/** File > Open Sketch of a sketch file of `state.range (0)` bent notes over a window showing as
    many, to its dialog's "Everything" applied: from the command until it returns ("openMs"), the
    file's read and check on the job thread ("readJobMs"), its taking on the message thread up to
    the dialog ("readDoneMs"), then from the answer until it returns ("answerMs"), the state's
    read on the job thread ("parseJobMs") and its apply on the message thread ("applyMs"), and the
    window's next two ticks and one full paint at 1920 x 1080 ("tickPaintMs"). */
void editorOpensBentSketch (benchmark::State& state)
{
    glimmerkey::test::HeldJobs jobs;
    BentSketchWindow window ((int) state.range (0), &jobs);
    auto& bench = window.bench;
    auto& files = bench.parts().files;
    const auto file = bench.folder().getChildFile ("big.gk");
    const auto bytes = bentSketch ((int) state.range (0));
    file.replaceWithData (bytes.getData(), bytes.getSize());
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    jobs.holding = true;
    double openMs = 0, readJobMs = 0, readDoneMs = 0, answerMs = 0, parseJobMs = 0, applyMs = 0, tickPaintMs = 0;
    for (auto _ : state)
    {
        bench.choosers().answer = file;
        auto start = std::chrono::steady_clock::now();
        files.sketches.openSketch();
        openMs += glimmerkey::benchsupport::msSince (start);
        finishHeldJobs (jobs, readJobMs, readDoneMs);
        auto* dialog = files.openDialog();
        if (dialog == nullptr || ! dialog->onChoice)
        {
            state.SkipWithError ("Open Sketch showed no dialog");
            break;
        }
        start = std::chrono::steady_clock::now();
        dialog->onChoice (1);
        answerMs += glimmerkey::benchsupport::msSince (start);
        finishHeldJobs (jobs, parseJobMs, applyMs);
        start = std::chrono::steady_clock::now();
        bench.tick (2);
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        tickPaintMs += glimmerkey::benchsupport::msSince (start);
        state.PauseTiming();
        bench.runPostedMessages();
        state.ResumeTiming();
    }
    const auto runs = (double) state.iterations();
    state.counters["openMs"] = openMs / runs;
    state.counters["readJobMs"] = readJobMs / runs;
    state.counters["readDoneMs"] = readDoneMs / runs;
    state.counters["answerMs"] = answerMs / runs;
    state.counters["parseJobMs"] = parseJobMs / runs;
    state.counters["applyMs"] = applyMs / runs;
    state.counters["tickPaintMs"] = tickPaintMs / runs;
    state.counters["notes"] = (double) bench.processor().getMainSequence().noteCount();
}
BENCHMARK (editorOpensBentSketch)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace

namespace
{
/** The plug-in's window closed and opened again over a processor holding `state.range (0)` bent
    notes, as a host does when its window is shown again: from the new window's construction
    ("openMs"), through its first two ticks ("ticksMs"), to its first full paint at 1920 x 1080
    ("paintMs"), all on the message thread. */
void editorReopensOverBentSketch (benchmark::State& state)
{
    BentSketchWindow window ((int) state.range (0));
    auto& bench = window.bench;
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    double openMs = 0, ticksMs = 0, paintMs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.closeWindow();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        bench.reopenWindow();
        openMs += glimmerkey::benchsupport::msSince (start);
        start = std::chrono::steady_clock::now();
        bench.tick (2);
        ticksMs += glimmerkey::benchsupport::msSince (start);
        start = std::chrono::steady_clock::now();
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        paintMs += glimmerkey::benchsupport::msSince (start);
    }
    const auto runs = (double) state.iterations();
    state.counters["openMs"] = openMs / runs;
    state.counters["ticksMs"] = ticksMs / runs;
    state.counters["paintMs"] = paintMs / runs;
}
BENCHMARK (editorReopensOverBentSketch)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace
