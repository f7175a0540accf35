// The notes pass over 200,000 bent notes pasted over themselves (400,000: each note with a copy
// on it, all selected, as a Ctrl+A, Ctrl+V leaves them), every `state.range (2)`-th copy moved a
// little (a 64th of a beat later: a drag that barely moved), each stretched to `state.range (4)`
// beats when that is not 0 (a resize of the whole selection), in a 1920 x 1080 roll zoomed in so
// the view holds `state.range (0)` beats, rows `state.range (1) / 10` of the default height. The
// bodies are wide enough (two pixels and more) to be drawn whole. Each run is one paint of the
// notes pass after the view moved: with `state.range (3)` 0 by a whole number of pixels and back
// (a Shift+wheel: kept pictures may serve), with 1 by part of a pixel each time (a drag step of
// the whole selection: every body is new). One more paint, untimed, counts the paths filled and
// the pictures drawn.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/NotesPass.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/BentSketch.h"
#include "support/DrawCountingRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>

using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;
namespace pianoroll = glimmerkey::pianoroll;

namespace
{
constexpr int stackedSketchNotes = 200000;

double paintNotesMs (RollPaintBench& bench, juce::Image& image)
{
    image.clear (image.getBounds());
    const auto start = std::chrono::steady_clock::now();
    {
        juce::Graphics g (image);
        const auto context = bench.context (g);
        benchmark::DoNotOptimize (pianoroll::drawNotes (context, bench.memory));
    }
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

void BM_NotesPassOfStackedWideBentNotes (benchmark::State& state)
{
    RollPaintBench bench (1920, 1080);
    bench.state.view.zoomY = (float) state.range (1) / 10.0f;
    const int shiftedEvery = (int) state.range (2);
    const auto notes = glimmerkey::benchsupport::bentNotesPastedOverThemselves (stackedSketchNotes, [&state, shiftedEvery] (model::NoteData& n, int i, int copy) {
        if (copy == 1 && shiftedEvery > 0 && i % shiftedEvery == 0)
            n.startBeat += 1.0 / 64.0;
        if (state.range (4) > 0)
            n.lengthBeats = (double) state.range (4);
    });
    bench.sequence.setNotesWithNewIds (notes);
    for (const auto& n : bench.sequence.copyNotes())
        bench.state.selection.notes.insert (n.id);
    bench.state.selection.primaryId = bench.sequence.copyNotes().front().id;
    bench.render();
    bench.zoomToPixelsPerBeat ((float) bench.layout().grid.getWidth() / (float) state.range (0));
    bench.scrollTo (1000.0, 90.0);
    bench.render();
    const float step = 1.0f / bench.geometry().pixelsPerBeat();

    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    const bool dragged = state.range (3) != 0;
    double ms = 0.0;
    bool away = false;
    float nudge = 0.0f;
    for (auto _ : state)
    {
        away = ! away;
        nudge += 0.37f;
        bench.state.view.scrollX = 1000.0f + (dragged ? nudge * step : away ? 7.0f * step : 0.0f);
        ms += paintNotesMs (bench, image);
    }
    state.counters["notesPassMs"] = ms / (double) state.iterations();
    glimmerkey::test::DrawCountingRenderer counting (image);
    {
        juce::Graphics g (counting);
        const auto context = bench.context (g);
        pianoroll::drawNotes (context, bench.memory);
    }
    state.counters["paths"] = counting.paths;
    state.counters["pictures"] = counting.images;
    state.counters["inView"] = (double) bench.memory.inView.size();
}
BENCHMARK (BM_NotesPassOfStackedWideBentNotes)
    ->ArgNames ({ "beats", "rowsX10", "shiftedEvery", "dragged", "length" })
    ->Args ({ 60, 20, 0, 0, 0 })
    ->Args ({ 60, 20, 8, 1, 0 })
    ->Args ({ 400, 10, 8, 1, 0 })
    ->Args ({ 20, 10, 8, 0, 60 })
    ->Args ({ 20, 10, 8, 1, 60 })
    ->Args ({ 40, 10, 8, 1, 40 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (4);
} // namespace
