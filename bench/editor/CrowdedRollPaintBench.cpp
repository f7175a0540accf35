// The roll's paint when very many notes are in view: 200,000 bent notes, every one selected by
// Ctrl+A (the velocity stems with their labels; with `state.range (2)`, the same pitch point of
// every note grabbed by a click, so every note shows its handles), then
// Ctrl+wheel down over the roll `state.range (0)` notches (0: the view the window opens with, half
// the sketch; 6: zoomed out as far as it goes, the whole sketch across the roll), as a musician looking over a
// big sketch waits for each frame. Each iteration is one full paint of the window at 1920 x 1080
// after a one-pixel Shift+wheel step, so no picture is reused; the last paint's report says
// which passes ran.
#include "editor/bench/EditorBench.h"
#include "pianoroll/PianoRollEditor.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <chrono>

namespace
{
glimmerkey::test::EditorBench::Options crowdedRollOptions (int notes)
{
    glimmerkey::test::EditorBench::Options options;
    options.width = 1920;
    options.height = 1080;
    options.restoredState = glimmerkey::benchsupport::bentSketch (notes);
    return options;
}

double crowdedRollMsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

/** With every note selected, a click on the middle pitch point of the first note (the view zoomed
    in on it for the click, then back): the same point of every selected note is selected, so
    every note shows its handles. */
void grabMiddlePointOfEveryNote (glimmerkey::test::EditorBench& bench)
{
    auto& roll = bench.views().roll;
    const float zoomBefore = roll.zoomX, scrollBefore = roll.scrollX;
    roll.zoomX = (float) roll.context().state.view.contentBeats / 8.0f;
    roll.scrollX = 0.0f;
    bench.tick();
    bench.render();
    // The first note whose point is in the middle of the roll.
    const auto geometry = roll.surface().geometry();
    const auto grid = roll.surface().layout().grid;
    for (int i = 0; i < 48; ++i)
    {
        const auto note = glimmerkey::benchsupport::bentNote (i);
        const auto& p = note.pitchPoints[5];
        const juce::Point<float> at (geometry.beatToX (note.startBeat + note.lengthBeats * p.time),
                                     geometry.pitchToY (note.noteNumber + p.pitch) + geometry.rowHeight() * 0.5f);
        if (grid.reduced (40.0f).contains (at))
        {
            bench.input().click (bench.editor().getLocalPoint (&roll, at.roundToInt()));
            break;
        }
    }
    bench.tick (2);
    roll.zoomX = zoomBefore;
    roll.scrollX = scrollBefore;
    bench.tick();
}

void editorPaintsCrowdedSelectedRoll (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (crowdedRollOptions ((int) state.range (1)));
    bench.answerFirstRun();
    bench.tick (2);
    auto& roll = bench.views().roll;
    bench.input().pressKey (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0), &roll);
    bench.tick (2);
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    if (state.range (2) != 0)
        grabMiddlePointOfEveryNote (bench);
    for (int i = 0; i < (int) state.range (0); ++i)
    {
        bench.input().wheel (over, 0.0f, -0.5f, juce::ModifierKeys::ctrlModifier);
        bench.tick();
    }
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    bool away = false;
    double paintMs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        away = ! away;
        bench.input().wheel (over, 0.0f, away ? -0.01f : 0.01f, juce::ModifierKeys::shiftModifier);
        bench.tick();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        paintMs += crowdedRollMsSince (start);
    }
    state.counters["paintMs"] = paintMs / (double) state.iterations();
    state.counters["beatsInView"] = roll.context().state.view.contentBeats / roll.context().state.view.zoomX;
    state.counters["selected"] = (double) roll.context().state.selection.notes.size();
    state.counters["selectedPoints"] = (double) roll.context().state.selection.points.size();
}
BENCHMARK (editorPaintsCrowdedSelectedRoll)
    ->Args ({ 0, 200000, 0 })
    ->Args ({ 6, 200000, 0 })
    ->Args ({ 0, 200000, 1 })
    ->Args ({ 6, 200000, 1 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);
} // namespace
