// What the navigation bar's minimap and the roll's layout cost while every note of a big sketch
// moves: over 200,000 bent notes (`state.range (1)` beats long each: 0.5, a pixel's fraction in
// the bar, or 40, a few pixels across), all selected by Ctrl+A, an Alt+drag of a pitch point that
// the grabbed points of every selected note follow, one drag step per run with a quarter second
// between steps (the bar redraws its minimap at most that often while the notes change), each
// followed by the window's tick and one full paint at 1920 x 1080; the still frame beside it (the
// same paint again, nothing changed). Beside it, the roll's layout asked for again with nothing
// changed (as the hint strip and the menus ask for it) over the same grabbed points, and the
// layout made again over every pitch point of every note selected (the pull-up rails over each
// run of selected points).
#include "WindowBenchSteps.h"

#include "editor/bench/EditorBench.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "model/NoteSequence.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <chrono>
#include <optional>

namespace
{
/** The window at 1920 x 1080 on 200,000-odd bent notes `beats` long each, every one selected. */
struct NavBarBentWindow
{
    static juce::MemoryBlock sketchOf (int notes, double beats)
    {
        glimmerkey::model::NoteSequence::NoteList list;
        list.reserve ((size_t) notes);
        for (int i = 0; i < notes; ++i)
        {
            list.push_back (glimmerkey::benchsupport::bentNote (i));
            list.back().lengthBeats = beats;
        }
        return glimmerkey::benchsupport::sketchFileOf (list);
    }

    NavBarBentWindow (int notes, double beats) : bench (glimmerkey::benchsupport::wholeWindowOn (sketchOf (notes, beats)))
    {
        glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    }

    PianoRollEditor& roll() { return bench.views().roll; }

    /** The middle pitch point of a note in the middle of the view, in the window's coordinates. */
    std::optional<juce::Point<int>> visiblePoint() { return glimmerkey::benchsupport::visiblePitchPoint (bench); }

    glimmerkey::test::EditorBench bench;
};

void editorAltDragsPointOfEveryBentNoteUnderTheNavBar (benchmark::State& state)
{
    NavBarBentWindow window ((int) state.range (0), (double) state.range (1) / 2.0);
    auto& bench = window.bench;
    const auto at = window.visiblePoint();
    if (! at)
    {
        state.SkipWithError ("no pitch point in view");
        return;
    }
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    bench.input().mouseDown (*at, alt);
    bench.input().mouseDrag (*at + juce::Point<int> { 4, 0 }, alt);
    const auto grabbed = window.roll().context().state.selection.points.size();
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    bool right = false;
    double stepMs = 0, paintMs = 0, stillMs = 0;
    const auto version = window.roll().context().model.notes().changeStamp();
    for (auto _ : state)
    {
        right = ! right;
        auto start = std::chrono::steady_clock::now();
        bench.input().mouseDrag (*at + juce::Point<int> { right ? 30 : 4, right ? -6 : 0 }, alt);
        bench.clock().advance (250);
        bench.tick();
        stepMs += glimmerkey::benchsupport::msSince (start);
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
    bench.input().mouseUp (*at);
    if (window.roll().context().model.notes().changeStamp() == version)
        state.SkipWithError ("the drag did not move the points");
    const auto runs = (double) state.iterations();
    state.counters["stepMs"] = stepMs / runs;
    state.counters["paintMs"] = paintMs / runs;
    state.counters["stillPaintMs"] = stillMs / runs; // the same frame again, nothing changed (untimed)
    state.counters["grabbed"] = (double) grabbed;
}
BENCHMARK (editorAltDragsPointOfEveryBentNoteUnderTheNavBar)
    ->Args ({ 200000, 1 })
    ->Args ({ 200000, 80 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (4);

/** With a pitch point of every selected note grabbed by a click, the roll's layout asked for
    again with nothing changed, 100 times per run. */
void editorAsksForRollLayoutOverEveryGrabbedPoint (benchmark::State& state)
{
    NavBarBentWindow window ((int) state.range (0), 0.5);
    auto& bench = window.bench;
    const auto at = window.visiblePoint();
    if (! at)
    {
        state.SkipWithError ("no pitch point in view");
        return;
    }
    bench.input().click (*at);
    bench.tick();
    auto& surface = window.roll().surface();
    surface.layout();
    for (auto _ : state)
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize (surface.layout().grid);
    state.counters["grabbed"] = (double) window.roll().context().state.selection.points.size();
}
BENCHMARK (editorAsksForRollLayoutOverEveryGrabbedPoint)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (3);

/** Every pitch point of every note selected (as a marquee over a zoomed-out crowd selects them),
    the roll's layout made again, 10 times per run: each run of selected points may get a rail. */
void editorLaysOutRollOverEveryPointOfEveryNote (benchmark::State& state)
{
    NavBarBentWindow window ((int) state.range (0), (double) state.range (1) / 2.0);
    auto& roll = window.roll();
    auto& selection = roll.context().state.selection;
    for (const auto& note : roll.context().model.notes())
        for (int i = 0; i < (int) note.pitchPoints.size(); ++i)
            selection.points.insert (note.id, i);
    auto& surface = roll.surface();
    surface.layout();
    for (auto _ : state)
        for (int i = 0; i < 10; ++i)
        {
            surface.invalidateLayout();
            benchmark::DoNotOptimize (surface.layout().grid);
        }
    state.counters["points"] = (double) selection.points.size();
}
BENCHMARK (editorLaysOutRollOverEveryPointOfEveryNote)
    ->Args ({ 200000, 1 })
    ->Args ({ 200000, 80 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);
} // namespace
