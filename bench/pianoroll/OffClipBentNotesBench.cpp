// The notes pass over 200,000 bent notes pasted over themselves (400,000, all selected, as a
// Ctrl+A, Ctrl+V leaves them), each stretched to `state.range (2)` beats when that is not 0, in a
// 1920 x 1080 roll whose view holds `state.range (0)` beats and whose rows are
// `state.range (1) / 10` of the default height: tall rows leave most of the notes in the view's
// beats on rows above or below the clip, where only the reach of their curves tells whether they
// can show. Each run is one paint of the notes pass of an unchanged sketch (a hover, the playhead
// or a status line asks for such frames all the time), the view nudged by a pixel and back.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/NotesPass.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;
namespace pianoroll = glimmerkey::pianoroll;

namespace
{
constexpr int offClipSketchNotes = 200000;

void BM_NotesPassOverOffClipBentNotes (benchmark::State& state)
{
    RollPaintBench bench (1920, 1080);
    bench.state.view.zoomY = (float) state.range (1) / 10.0f;
    const auto notes = glimmerkey::benchsupport::bentNotesPastedOverThemselves (offClipSketchNotes, [&state] (model::NoteData& n, int, int) {
        if (state.range (2) > 0)
            n.lengthBeats = (double) state.range (2);
    });
    bench.sequence.setNotesWithNewIds (notes);
    for (const auto& n : bench.sequence.copyNotes())
        bench.state.selection.notes.insert (n.id);
    bench.state.selection.primaryId = bench.sequence.copyNotes().front().id;
    bench.render();
    bench.zoomToPixelsPerBeat ((float) bench.layout().grid.getWidth() / (float) state.range (0));
    bench.scrollTo (0.0, 90.0);
    bench.render();
    const float step = 1.0f / bench.geometry().pixelsPerBeat();

    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    bool away = false;
    for (auto _ : state)
    {
        away = ! away;
        bench.state.view.scrollX = away ? step : 0.0f;
        image.clear (image.getBounds());
        juce::Graphics g (image);
        const auto context = bench.context (g);
        benchmark::DoNotOptimize (pianoroll::drawNotes (context, bench.memory));
    }
    state.counters["inView"] = (double) bench.memory.inView.size();
    state.counters["drawn"] = (double) (bench.memory.selected.size() + bench.memory.unselected.size());
}
BENCHMARK (BM_NotesPassOverOffClipBentNotes)
    ->ArgNames ({ "beats", "rowsX10", "length" })
    ->Args ({ 25000, 40, 0 })
    ->Args ({ 25000, 120, 0 })
    ->Args ({ 2000, 60, 2000 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (4);
} // namespace
