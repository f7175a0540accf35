// The frame of the roll after a one-note edit, with the navigation bar showing its minimap, over
// a sketch of `state.range (0)` bent notes: one note selected by a click, then Right and Left
// in turn (each moves it a step of the grid), the window's ticks, a quarter second on the clock (the bar
// follows edits at most that often) and one full paint at 1920 x 1080. The window's jobs run on
// a pool of their own threads, as in the app; between runs the pool finishes and its answers are
// delivered (untimed), so each run starts from a bar that shows the notes as they were.
// Beside it, the minimap's picture of the same notes drawn on its own.
#include "WindowBenchSteps.h"

#include "editor/bench/EditorBench.h"
#include "model/NoteData.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/paint/Minimap.h"
#include "platform/ThreadPoolJobRegistry.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <chrono>
#include <memory>
#include <thread>

namespace
{
using glimmerkey::benchsupport::msSince;

void editorPaintsNavBarAfterOneNoteEdit (benchmark::State& state)
{
    glimmerkey::platform::ThreadPoolJobRegistry pool (2); // outlives the window, as the app's does
    auto options = glimmerkey::benchsupport::wholeWindowOn (glimmerkey::benchsupport::bentSketch ((int) state.range (0)));
    options.jobs = &pool;
    glimmerkey::test::EditorBench bench (options);
    bench.answerFirstRun();
    bench.tick (2);
    bench.render();
    if (bench.views().roll.context().surface.layout().boundsOf ("navMinimap").isEmpty())
    {
        state.SkipWithError ("the navigation bar is not shown");
        return;
    }
    // In until a note is wide enough to grab by its body.
    auto& roll = bench.views().roll;
    const auto middle = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    for (int notch = 0; notch < 100 && roll.context().surface.geometry().pixelsPerBeat() < 100.0f; ++notch)
    {
        bench.input().wheel (middle, 0.0f, 0.5f, juce::ModifierKeys::ctrlModifier);
        bench.tick();
    }
    // A click on a note's body selects it (a little further along when the first lands on one
    // of its marks or between notes).
    for (const int side : { 1, -1 })
        if (const auto grab = glimmerkey::benchsupport::pointOverANoteBesideTheMiddle (bench, side))
            for (int dx = 0; dx < 40 && roll.context().state.selection.notes.size() != 1; dx += 4)
            {
                bench.input().click (*grab + juce::Point<int> (side * dx, 0));
                bench.tick (2);
                bench.clock().advance (1000); // no double click
            }
    if (roll.context().state.selection.notes.size() != 1)
    {
        state.SkipWithError ("no click selected one note");
        return;
    }
    const auto settle = [&] {
        while (pool.runningJobs() > 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        bench.runPostedMessages();
    };
    settle();

    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    bool up = false;
    double editMs = 0.0, paintMs = 0.0, stillMs = 0.0;
    const auto& notes = roll.context().model.notes();
    int unmoved = 0;
    for (auto _ : state)
    {
        up = ! up;
        const auto version = notes.changeStamp();
        editMs += glimmerkey::benchsupport::keyAndTickMs (bench, juce::KeyPress (up ? juce::KeyPress::rightKey : juce::KeyPress::leftKey));
        unmoved += notes.changeStamp() == version ? 1 : 0;
        bench.clock().advance (250);
        const auto start = std::chrono::steady_clock::now();
        {
            juce::Graphics g (image);
            bench.editor().paintEntireComponent (g, true);
        }
        paintMs += msSince (start);
        state.PauseTiming();
        settle();
        const auto still = std::chrono::steady_clock::now();
        {
            juce::Graphics g (image);
            bench.editor().paintEntireComponent (g, true);
        }
        stillMs += msSince (still);
        state.ResumeTiming();
    }
    if (unmoved > 0)
        state.SkipWithError ("the keys did not move the note");
    const auto runs = (double) state.iterations();
    state.counters["editMs"] = editMs / runs;
    state.counters["paintMs"] = paintMs / runs; // the message thread's share of the frame
    state.counters["stillPaintMs"] = stillMs / runs; // the frame once the pool is done (untimed)
}
BENCHMARK (editorPaintsNavBarAfterOneNoteEdit)->Arg (200000)->Arg (400000)->Unit (benchmark::kMillisecond)->Iterations (4);

/** The docked bar's minimap picture of `state.range (0)` bent notes, drawn whole (1,760 x 28). */
void minimapRendersBentNotes (benchmark::State& state)
{
    glimmerkey::pianoroll::RollNotes::Cells cells;
    cells.reserve ((std::size_t) state.range (0));
    for (int i = 0; i < (int) state.range (0); ++i)
        cells.push_back (std::make_shared<const glimmerkey::model::NoteData> (glimmerkey::benchsupport::bentNote (i)));
    glimmerkey::pianoroll::RollNotes notes;
    notes.assign (cells);
    juce::Image picture (juce::Image::ARGB, 1760, 28, true, juce::SoftwareImageType());
    const glimmerkey::pianoroll::MinimapSpan span { { 0.0f, 0.0f, 1760.0f, 28.0f }, 0.0, notes.contentEnd(), 37, 91 };
    for (auto _ : state)
    {
        picture.clear (picture.getBounds());
        glimmerkey::pianoroll::renderMinimapNotes (picture, notes, span, juce::Colour (0xff38bdf8));
        benchmark::DoNotOptimize (picture.getPixelAt (10, 10));
    }
}
BENCHMARK (minimapRendersBentNotes)->Arg (200000)->Arg (400000)->Unit (benchmark::kMillisecond)->Iterations (4);
} // namespace
