// The notes pass over 200,000 bent notes (a take's dozen points with handles on each), every note
// selected and one point of each with them (a click on a point after Ctrl+A), zoomed out so the
// view holds `state.range (0)` beats, `128 / (state.range (1) / 10)` rows high, point marks of
// size `state.range (3)`; `state.range (2)` copies of the sketch lie on one another (2: pasted
// over itself). Each run is one paint of the notes pass at 1920 x 1080 with the point marks and
// one without them, so the marks' share (`marksMs`) is the difference; one more paint, untimed,
// counts the pictures drawn. Then the same sketch with the notes in view bent by recorded curves
// of thousands of points, all selected.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/NotesPass.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/BentSketch.h"
#include "support/HeldAtStartNotes.h"
#include "support/DrawCountingRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>

using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;
namespace pianoroll = glimmerkey::pianoroll;

namespace
{
constexpr int sketchNotes = 200000;

double paintNotesMs (RollPaintBench& bench, juce::Image& image, bool marks)
{
    bench.state.curveEdit.pitchPointsHidden = ! marks;
    image.clear (image.getBounds());
    const auto start = std::chrono::steady_clock::now();
    {
        juce::Graphics g (image);
        const auto context = bench.context (g);
        benchmark::DoNotOptimize (pianoroll::drawNotes (context, bench.memory));
    }
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

void BM_NotesPassPointMarksOf200000SelectedBentNotes (benchmark::State& state)
{
    RollPaintBench bench (1920, 1080);
    bench.state.view.zoomY = (float) state.range (1) / 10.0f;
    bench.state.look.pitchPointSize = (float) state.range (3);
    const int copies = (int) state.range (2);
    model::NoteSequence::NoteList notes;
    notes.reserve ((std::size_t) (sketchNotes * copies));
    for (int copy = 0; copy < copies; ++copy)
        for (int i = 0; i < sketchNotes; ++i)
            notes.push_back (glimmerkey::benchsupport::bentNote (i));
    bench.sequence.setNotesWithNewIds (notes);
    for (const auto& n : bench.sequence.copyNotes())
    {
        bench.state.selection.notes.insert (n.id);
        bench.state.selection.points.insert (n.id, 5);
    }
    bench.state.selection.primaryId = bench.sequence.copyNotes().front().id;
    bench.render();
    bench.zoomToPixelsPerBeat ((float) bench.layout().grid.getWidth() / (float) state.range (0));
    bench.scrollTo (1000.0, 90.0);
    bench.render();

    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    double withMs = 0.0, withoutMs = 0.0;
    for (auto _ : state)
    {
        withMs += paintNotesMs (bench, image, true);
        withoutMs += paintNotesMs (bench, image, false);
    }
    const auto runs = (double) state.iterations();
    state.counters["notesPassMs"] = withMs / runs;
    state.counters["marksMs"] = (withMs - withoutMs) / runs;
    bench.state.curveEdit.pitchPointsHidden = false;
    glimmerkey::test::DrawCountingRenderer counting (image);
    {
        juce::Graphics g (counting);
        const auto context = bench.context (g);
        pianoroll::drawNotes (context, bench.memory);
    }
    state.counters["pictures"] = counting.images;
    state.counters["inView"] = (double) bench.memory.inView.size();
}
BENCHMARK (BM_NotesPassPointMarksOf200000SelectedBentNotes)
    ->Args ({ 120, 10, 1, 10 })
    ->Args ({ 120, 10, 2, 10 })
    ->Args ({ 200, 10, 2, 10 })
    ->Args ({ 120, 30, 2, 10 })
    ->Args ({ 60, 30, 2, 10 })
    ->Args ({ 120, 30, 2, 24 })
    ->Args ({ 60, 30, 1, 24 })
    ->Args ({ 200, 10, 2, 24 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);

/** The same sketch with the notes in view (the view showing 60 beats) each bent by a recorded
    curve of `state.range (0)` points, every point of them selected (Ctrl+A with the point tool), a
    frame after the selection moved by part of a pixel (Right at a fine grid): each mark is drawn
    again, and the points of a note lie a fraction of a pixel apart. */
void BM_NotesPassDenseSelectedPointsAmong200000BentNotes (benchmark::State& state)
{
    RollPaintBench bench (1920, 1080);
    bench.state.view.zoomY = 3.0f;
    const int dense = (int) state.range (0);
    model::NoteSequence::NoteList notes;
    notes.reserve ((std::size_t) sketchNotes);
    for (int i = 0; i < sketchNotes; ++i)
    {
        auto n = glimmerkey::benchsupport::bentNote (i);
        if (n.startBeat >= 1000.0 && n.startBeat < 1060.0)
        {
            n.pitchPoints.clear();
            for (int k = 0; k < dense; ++k)
                n.pitchPoints.push_back ({ k / (dense - 1.0), std::sin (i * 0.3 + k * 0.01) * 1.5, 0, 0, 0, 0, false, false });
        }
        notes.push_back (n);
    }
    bench.sequence.setNotesWithNewIds (notes);
    for (const auto& n : bench.sequence.copyNotes())
    {
        bench.state.selection.notes.insert (n.id);
        if (n.startBeat >= 1000.0 && n.startBeat < 1060.0)
            for (int k = 0; k < (int) n.pitchPoints.size(); ++k)
                bench.state.selection.points.insert (n.id, k);
    }
    bench.render();
    bench.zoomToPixelsPerBeat ((float) bench.layout().grid.getWidth() / 60.0f);
    bench.scrollTo (1000.0, 90.0);
    bench.render();

    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    double ms = 0.0;
    float nudge = 0.0f;
    for (auto _ : state)
    {
        // A new place each frame by part of a pixel: no kept picture of a note's marks matches.
        nudge += 0.37f;
        bench.state.view.scrollX = 1000.0f + nudge / bench.geometry().pixelsPerBeat();
        ms += paintNotesMs (bench, image, true);
    }
    state.counters["notesPassMs"] = ms / (double) state.iterations();
    glimmerkey::test::DrawCountingRenderer counting (image);
    {
        juce::Graphics g (counting);
        const auto context = bench.context (g);
        pianoroll::drawNotes (context, bench.memory);
    }
    state.counters["pictures"] = counting.images;
    state.counters["inView"] = (double) bench.memory.inView.size();
}
BENCHMARK (BM_NotesPassDenseSelectedPointsAmong200000BentNotes)->Arg (12)->Arg (2000)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace

namespace
{
/** The sketch pasted over itself (400,000 bent notes), every note selected with a point of each
    (Ctrl+A, a click on a point), zoomed out so the view holds `state.range (0)` beats from the
    sketch's start. Its shape (`state.range (1)`): 0 as built; 1 the first quarter of each copy
    moved past the sketch's start and held there, a staircase of 50,000 lengths on one start; 2
    every note stretched to 200 beats (a resize of the whole selection). Each run is one paint of
    the notes pass with the point marks and one without them. */
void BM_NotesPassOfAZoomedOutCrowdOf400000SelectedBentNotes (benchmark::State& state)
{
    RollPaintBench bench (1920, 1080);
    bench.state.view.zoomY = 1.0f;
    const int shape = (int) state.range (1);
    const auto notes = glimmerkey::benchsupport::bentNotesPastedOverThemselves (sketchNotes, [shape] (model::NoteData& n, int i, int) {
        if (shape == 1 && i < sketchNotes / 4)
            n = glimmerkey::testsupport::heldAtStart (i);
        if (shape == 2)
            n.lengthBeats = 200.0;
    });
    bench.sequence.setNotesWithNewIds (notes);
    for (const auto& n : bench.sequence.copyNotes())
    {
        bench.state.selection.notes.insert (n.id);
        bench.state.selection.points.insert (n.id, 5);
    }
    bench.state.selection.primaryId = bench.sequence.copyNotes().front().id;
    bench.render();
    bench.zoomToPixelsPerBeat ((float) bench.layout().grid.getWidth() / (float) state.range (0));
    bench.scrollTo (0.0, 100.0);
    bench.render();

    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    double withMs = 0.0, withoutMs = 0.0;
    for (auto _ : state)
    {
        withMs += paintNotesMs (bench, image, true);
        withoutMs += paintNotesMs (bench, image, false);
    }
    const auto runs = (double) state.iterations();
    state.counters["notesPassMs"] = withMs / runs;
    state.counters["marksMs"] = (withMs - withoutMs) / runs;
    state.counters["inView"] = (double) bench.memory.inView.size();
}
BENCHMARK (BM_NotesPassOfAZoomedOutCrowdOf400000SelectedBentNotes)
    ->ArgNames ({ "beats", "shape" })
    ->Args ({ 25000, 0 })
    ->Args ({ 3000, 0 })
    ->Args ({ 400, 0 })
    ->Args ({ 25000, 1 })
    ->Args ({ 3000, 1 })
    ->Args ({ 25000, 2 })
    ->Args ({ 3000, 2 })
    ->Args ({ 400, 2 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (2);
} // namespace
