// The editor window over a real processor, without a screen: one timer tick with nothing changed,
// a full paint at 1920 x 1080 with the software renderer, and the layout of the whole window
// (the pure layout alone, and the layout step that also places every view).
#include "editor/bench/EditorBench.h"
#include "editor/layout/EditorLayout.h"
#include "editor/core/EditorParts.h"
#include "editor/files/EditorFileCommands.h"
#include "files/sketch/SketchFileCommands.h"
#include "platform/ThreadPoolJobRegistry.h"
#include "support/BentSketch.h"
#include "support/MessagePump.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
glimmerkey::test::EditorBench::Options fullHd()
{
    glimmerkey::test::EditorBench::Options options;
    options.width = 1920;
    options.height = 1080;
    return options;
}

void editorTickWithNothingChanged (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (fullHd());
    bench.tick (60); // past the start-up steps that run once
    for (auto _ : state)
        bench.tick();
}
BENCHMARK (editorTickWithNothingChanged)->Unit (benchmark::kMicrosecond);

void editorFullPaint1920x1080 (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (fullHd());
    bench.tick (60);
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (960, 540));
    }
}
BENCHMARK (editorFullPaint1920x1080)->Unit (benchmark::kMillisecond);

void editorLayoutPure (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (fullHd());
    const auto& step = bench.parts().layout;
    const auto header = step.headerInput();
    const auto body = step.bodyInput();
    for (auto _ : state)
        benchmark::DoNotOptimize (glimmerkey::editor::layoutEditor (header, body));
}
BENCHMARK (editorLayoutPure)->Unit (benchmark::kMicrosecond);

void editorLayoutStepPlacingEveryView (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (fullHd());
    int width = 1920;
    for (auto _ : state)
    {
        // Alternate the width so every view really moves.
        width = width == 1920 ? 1919 : 1920;
        bench.resize (width, 1080);
    }
}
BENCHMARK (editorLayoutStepPlacingEveryView)->Unit (benchmark::kMicrosecond);
} // namespace

namespace
{
using glimmerkey::benchsupport::bentSketch;

/** The window opening on a sketch of `state.range (0)` bent notes (the stand-alone app starting
    on the sketch it saved): the state read, the window built, its first ticks and first paint. */
void editorOpensOnBentSketch (benchmark::State& state)
{
    const auto sketch = bentSketch ((int) state.range (0));
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    auto options = fullHd();
    options.restoredState = sketch;
    std::unique_ptr<glimmerkey::test::EditorBench> bench;
    for (auto _ : state)
    {
        bench = std::make_unique<glimmerkey::test::EditorBench> (options);
        bench->tick (2);
        juce::Graphics g (image);
        bench->editor().paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (960, 540));
        state.PauseTiming(); // the window closes untimed
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (editorOpensOnBentSketch)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (5);

/** Open Sketch over a window showing `state.range (0)` bent notes: the file read and checked until
    the dialog asks what to take from it, then "Everything" of a three-note sketch, its first tick
    and paint. */
void editorOpensSmallSketchOverBentSketch (benchmark::State& state)
{
    auto options = fullHd();
    options.restoredState = bentSketch ((int) state.range (0));
    glimmerkey::test::EditorBench bench (options);
    bench.tick (2);
    const auto small = bentSketch (3);
    const auto file = bench.folder().getChildFile ("three.gk");
    file.replaceWithData (small.getData(), small.getSize());
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    auto& sketches = bench.parts().files.sketches;
    const auto smallBytes = std::make_shared<const juce::MemoryBlock> (small);
    for (auto _ : state)
    {
        sketches.applyOpenChoice (smallBytes, file, { 1, false, false });
        bench.tick (2);
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        state.PauseTiming();
        bench.processor().applySketchState (options.restoredState->getData(), (int) options.restoredState->getSize(), true, true,
                                            false, false);
        bench.tick (2);
        state.ResumeTiming();
    }
}
BENCHMARK (editorOpensSmallSketchOverBentSketch)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (5);
} // namespace

namespace
{
using glimmerkey::benchsupport::bentSketch;

/** The window at full HD opening on a sketch of `count` bent notes. */
glimmerkey::test::EditorBench::Options onBentSketch (int count)
{
    auto options = fullHd();
    options.restoredState = bentSketch (count);
    return options;
}

/** The sketch's bytes as a file in the bench's folder. */
juce::File savedAsFile (glimmerkey::test::EditorBench& bench, const juce::MemoryBlock& sketch)
{
    const auto file = bench.folder().getChildFile ("big.gk");
    file.replaceWithData (sketch.getData(), sketch.getSize());
    return file;
}

/** File > Open Sketch over a window showing `state.range (0)` bent notes, of a file of as many:
    from the command until the dialog asking what to take is up (the chooser answers at once). */
void editorOpenSketchUntilItsDialog (benchmark::State& state)
{
    const auto options = onBentSketch ((int) state.range (0));
    glimmerkey::test::EditorBench bench (options);
    bench.tick (2);
    const auto file = savedAsFile (bench, *options.restoredState);
    bench.choosers().answer = file;
    auto& files = bench.parts().files;
    for (auto _ : state)
    {
        files.sketches.openSketch();
        state.PauseTiming();
        auto* dialog = files.openDialog();
        if (dialog == nullptr)
        {
            state.SkipWithError ("the open dialog did not come up");
            break;
        }
        dialog->onChoice (0);
        bench.runPostedMessages();
        state.ResumeTiming();
    }
}
BENCHMARK (editorOpenSketchUntilItsDialog)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (5);

/** "Everything" of a sketch of `state.range (0)` bent notes over a window showing as many: the
    replace, the window's first tick and paint after it. */
void editorOpensBentSketchOverBentSketch (benchmark::State& state)
{
    const auto options = onBentSketch ((int) state.range (0));
    glimmerkey::test::EditorBench bench (options);
    bench.tick (2);
    const auto file = savedAsFile (bench, *options.restoredState);
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    auto& sketches = bench.parts().files.sketches;
    const auto bytes = std::make_shared<const juce::MemoryBlock> (*options.restoredState);
    for (auto _ : state)
    {
        sketches.applyOpenChoice (bytes, file, { 1, false, false });
        bench.tick (2);
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (960, 540));
    }
}
BENCHMARK (editorOpensBentSketchOverBentSketch)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (5);

/** Ctrl+A in the roll of a window showing `state.range (0)` bent notes, then the window's next
    ticks and paint with every note selected (the selection dropped again untimed). */
void editorSelectsEveryBentNote (benchmark::State& state)
{
    auto options = fullHd();
    options.restoredState = bentSketch ((int) state.range (0));
    glimmerkey::test::EditorBench bench (options);
    bench.tick (2);
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    auto& roll = bench.views().roll;
    const juce::KeyPress selectAll ('a', juce::ModifierKeys::ctrlModifier, 0);
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    for (auto _ : state)
    {
        bench.input().pressKey (selectAll, &roll);
        bench.tick (2);
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        state.PauseTiming();
        if (roll.context().state.selection.notes.size() != (size_t) state.range (0))
        {
            state.SkipWithError ("Ctrl+A did not select every note");
            break;
        }
        bench.input().pressKey (escape, &roll);
        bench.tick (2);
        state.ResumeTiming();
    }
}
BENCHMARK (editorSelectsEveryBentNote)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (5);

/** One tick of the window with every one of `state.range (0)` bent notes selected, nothing else
    changing. */
void editorTickWithEveryBentNoteSelected (benchmark::State& state)
{
    auto options = fullHd();
    options.restoredState = bentSketch ((int) state.range (0));
    glimmerkey::test::EditorBench bench (options);
    bench.tick (2);
    bench.input().pressKey (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0), &bench.views().roll);
    bench.tick (60);
    for (auto _ : state)
        bench.tick();
}
BENCHMARK (editorTickWithEveryBentNoteSelected)->Arg (200000)->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
using glimmerkey::benchsupport::bentSketch;

/** The window's message thread while its jobs run on threads: it turns the window's timer (one
    tick per 33 ms, as the window's timer does) and runs what is posted, until `done`. Each step
    is timed; the longest is the longest the window could not answer a person. */
struct MessageThreadSteps
{
    glimmerkey::test::EditorBench& bench;
    double longestMs = 0.0, lastMs = 0.0;
    /** The longest step before the last one. */
    double longestBeforeLastMs = 0.0;

    template <typename Done>
    bool runUntil (Done&& done, double timeoutMs = 120000.0)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        auto nextTick = start;
        while (! done())
        {
            const auto now = juce::Time::getMillisecondCounterHiRes();
            if (now - start > timeoutMs)
                return false;
            bool worked = juce::dispatchNextMessageOnSystemQueue (true);
            if (now >= nextTick)
            {
                bench.tick();
                nextTick = now + 33.0;
                worked = true;
            }
            if (! worked)
            {
                juce::Thread::sleep (1);
                continue;
            }
            longestBeforeLastMs = longestMs;
            lastMs = juce::Time::getMillisecondCounterHiRes() - now;
            longestMs = juce::jmax (longestMs, lastMs);
        }
        return true;
    }
};

/** File > Open Sketch of a file of `state.range (0)` bent notes over a window showing as many, the
    window's jobs on a pool of two threads as in the real window: from the command until the
    dialog asking what to take is up ("untilDialogMs"), then "Everything" until the file's sketch
    is in. "longestBlockMs": the message thread's longest step while the file and its state are
    read; "applyMs": the step that takes the read state in (the sketch swapped on the message
    thread). */
void editorOpenSketchWithJobsOnThreads (benchmark::State& state)
{
    glimmerkey::platform::ThreadPoolJobRegistry pool (2);
    auto options = fullHd();
    options.restoredState = bentSketch ((int) state.range (0));
    options.jobs = &pool;
    glimmerkey::test::EditorBench bench (options);
    bench.tick (2);
    const auto file = bench.folder().getChildFile ("big.gk");
    file.replaceWithData (options.restoredState->getData(), options.restoredState->getSize());
    bench.choosers().answer = file;
    auto& files = bench.parts().files;
    double untilDialog = 0.0, longest = 0.0, apply = 0.0;
    for (auto _ : state)
    {
        MessageThreadSteps steps { bench };
        const auto start = juce::Time::getMillisecondCounterHiRes();
        files.sketches.openSketch();
        if (! steps.runUntil ([&] { return files.openDialog() != nullptr; }))
        {
            state.SkipWithError ("the open dialog did not come up");
            break;
        }
        untilDialog += juce::Time::getMillisecondCounterHiRes() - start;
        files.openDialog()->onChoice (1);
        MessageThreadSteps reading { bench };
        // The last step is the one that took the result in.
        if (! reading.runUntil ([&] { return ! files.sketches.isOpening(); }))
        {
            state.SkipWithError ("the sketch was never taken in");
            break;
        }
        apply += reading.lastMs;
        longest = juce::jmax (longest, steps.longestMs, reading.longestBeforeLastMs);
        bench.tick (2);
    }
    state.counters["untilDialogMs"] = benchmark::Counter (untilDialog, benchmark::Counter::kAvgIterations);
    state.counters["applyMs"] = benchmark::Counter (apply, benchmark::Counter::kAvgIterations);
    state.counters["longestBlockMs"] = longest;
}
BENCHMARK (editorOpenSketchWithJobsOnThreads)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (5)->UseRealTime();
} // namespace

namespace
{
/** One full paint of a window zoomed out over `state.range (0)` bent notes (the whole sketch in
    view, each note far narrower than a pixel); with `state.range (1)` every note is selected. */
void editorPaintsCrowdedBentSketch (benchmark::State& state)
{
    auto options = fullHd();
    options.restoredState = glimmerkey::benchsupport::bentSketch ((int) state.range (0));
    glimmerkey::test::EditorBench bench (options);
    bench.tick (2);
    if (state.range (1) != 0)
    {
        bench.input().pressKey (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0), &bench.views().roll);
        bench.tick (2);
    }
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
    }
    for (auto _ : state)
    {
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (960, 540));
    }
}
BENCHMARK (editorPaintsCrowdedBentSketch)
    ->Args ({ 200000, 0 })
    ->Args ({ 200000, 1 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (5);
} // namespace
