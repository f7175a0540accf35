// The notes pass over 200,000 chopped bent notes (a take's dozen points with handles on each,
// every note cut in two), the view holding `state.range (0)` beats at 1920 x 1080, rows of
// `state.range (1) / 10` zoom. With `state.range (2)` copies the sketch is that many copies of
// 200,000 / copies notes lying on one another (2: a paste laid a copy on each note; the parts of
// 400,000 chopped notes would pass the note limit). Each run is one paint of the notes pass; `chopStrokes` counts
// the dashed strokes of chop ranges one more paint built, and `inView` the notes in view.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/NotesPass.h"
#include "support/BentSketch.h"
#include "pianoroll/support/FillWatcher.h"
#include "pianoroll/support/RollPaintBench.h"

#include <benchmark/benchmark.h>

#include <chrono>

using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;
namespace pianoroll = glimmerkey::pianoroll;

namespace
{
constexpr int sketchNotes = 200000;

void BM_NotesPassChopRangesOf200000ChoppedBentNotes (benchmark::State& state)
{
    RollPaintBench bench (1920, 1080);
    bench.state.view.zoomY = (float) state.range (1) / 10.0f;
    const int copies = (int) state.range (2);
    model::NoteSequence::NoteList notes;
    notes.reserve ((std::size_t) sketchNotes);
    for (int copy = 0; copy < copies; ++copy)
        for (int i = 0; i < sketchNotes / copies; ++i)
        {
            auto n = glimmerkey::benchsupport::bentNote (i);
            n.chopOn = true;
            n.chop.sliceTimes = { 0.0, 0.5, 1.0 };
            notes.push_back (std::move (n));
        }
    bench.sequence.setNotesWithNewIds (notes);
    if ((std::size_t) bench.sequence.noteCount() != notes.size())
    {
        state.SkipWithError ("the sketch was refused");
        return;
    }
    bench.render();
    bench.zoomToPixelsPerBeat ((float) bench.layout().grid.getWidth() / (float) state.range (0));
    bench.scrollTo (1000.0, 90.0);
    bench.render();

    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    double totalMs = 0.0;
    for (auto _ : state)
    {
        image.clear (image.getBounds());
        const auto start = std::chrono::steady_clock::now();
        {
            juce::Graphics g (image);
            const auto context = bench.context (g);
            benchmark::DoNotOptimize (pianoroll::drawNotes (context, bench.memory));
        }
        totalMs += std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    }
    state.counters["notesPassMs"] = totalMs / (double) state.iterations();
    glimmerkey::test::FillWatcher watcher (image, juce::Colour (0xfffbbf24).withAlpha ((juce::uint8) 64));
    {
        juce::Graphics g (watcher);
        const auto context = bench.context (g);
        pianoroll::drawNotes (context, bench.memory);
    }
    state.counters["chopStrokes"] = (double) watcher.fills.size();
    state.counters["chopRects"] = (double) watcher.rectFills;
    state.counters["inView"] = (double) bench.memory.inView.size();
}
BENCHMARK (BM_NotesPassChopRangesOf200000ChoppedBentNotes)
    ->Args ({ 60, 30, 1 })
    ->Args ({ 120, 30, 2 })
    ->Args ({ 200, 30, 2 })
    ->Args ({ 240, 30, 1 })
    ->Args ({ 1000, 10, 2 })
    ->Args ({ 25000, 10, 2 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);
} // namespace
