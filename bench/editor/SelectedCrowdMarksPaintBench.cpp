// The roll's paint over a crowd of long notes that are all selected, one point of each with them:
// 200,000 bent notes stretched to `state.range (1)` beats (each a few cents off its key, as a sung
// take, when `state.range (2)` is 1), Ctrl+A, a click on the middle pitch point of a note (the same
// point of every selected note is selected, so every note shows that point's handles and its
// marks are the glossy ones of a selection), the view showing `state.range (0)` beats from the
// sketch's start. That is the state a musician's random hands left the stand-alone app in
// after a drag stretched a big selection. Each iteration is one full paint of the window at
// 1920 x 1080 after a small Shift+wheel step; one more paint, untimed, counts what a frame asks
// the renderer to draw (shapes, pictures and rectangles).
#include "CrowdedRollFixture.h"
#include "WindowBenchSteps.h"

#include "editor/bench/EditorBench.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "support/BentSketch.h"
#include "support/DrawCountingRenderer.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

namespace
{
using glimmerkey::benchsupport::keepFrame;
using glimmerkey::benchsupport::meanPaintMsAfterShiftWheelSteps;

constexpr int sketchNotes = 200000;

juce::MemoryBlock stretchedSketch (double stretchedLength, bool detuned)
{
    glimmerkey::model::NoteSequence::NoteList notes;
    notes.reserve ((std::size_t) sketchNotes);
    for (int i = 0; i < sketchNotes; ++i)
    {
        auto note = glimmerkey::benchsupport::bentNote (i);
        note.lengthBeats = stretchedLength;
        if (detuned)
            note.microPitch = (double) (i % 97) * 0.0047 - 0.2;
        notes.push_back (note);
    }
    return glimmerkey::benchsupport::sketchFileOf (notes);
}

/** With every note selected, a click on pitch point 5 of the first note whose point lies inside
    the roll when the view shows 40 beats from where the first notes' points 5 lie: that point of
    every selected note is selected. */
bool selectTheMiddlePointOfEveryNote (glimmerkey::test::EditorBench& bench, float openingZoom, double stretchedLength)
{
    auto& roll = bench.views().roll;
    glimmerkey::benchsupport::showBeatsFromStart (bench, 40.0, openingZoom);
    roll.scrollX = (float) juce::jmax (0.0, stretchedLength * 5.0 / 11.0 - 10.0);
    bench.tick (2);
    bench.render();
    const auto geometry = roll.surface().geometry();
    const auto grid = roll.surface().layout().grid.reduced (40.0f);
    for (int i = 0; i < 480; ++i)
    {
        auto note = glimmerkey::benchsupport::bentNote (i);
        note.lengthBeats = stretchedLength;
        const auto& p = note.pitchPoints[5];
        const juce::Point<float> at (geometry.beatToX (note.startBeat + note.lengthBeats * p.time),
                                     geometry.pitchToY (note.noteNumber + p.pitch) + geometry.rowHeight() * 0.5f);
        if (grid.contains (at))
        {
            bench.input().click (bench.editor().getLocalPoint (&roll, at.roundToInt()));
            bench.tick (2);
            return roll.context().state.selection.points.size() > 1;
        }
    }
    return false;
}

void editorPaintsSelectedStretchedCrowd (benchmark::State& state)
{
    const double length = (double) state.range (1);
    glimmerkey::test::EditorBench bench (glimmerkey::benchsupport::wholeWindowOn (stretchedSketch (length, state.range (2) != 0)));
    glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    auto& roll = bench.views().roll;
    const float openingZoom = roll.zoomX;
    if (! selectTheMiddlePointOfEveryNote (bench, openingZoom, length))
    {
        state.SkipWithError ("no pitch point of a note in view to click");
        return;
    }
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    glimmerkey::benchsupport::showBeatsFromStart (bench, (double) state.range (0), openingZoom);

    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    {
        glimmerkey::test::DrawCountingRenderer counting (image);
        juce::Graphics g (counting);
        bench.editor().paintEntireComponent (g, true);
        state.counters["paths"] = counting.paths;
        state.counters["images"] = counting.images;
        state.counters["rects"] = counting.rects;
    }
    glimmerkey::benchsupport::FirstAndLaterPaints split;
    state.counters["paintMs"] = meanPaintMsAfterShiftWheelSteps (state, bench, over, image, &split);
    state.counters["firstPaintMs"] = split.firstMs;
    state.counters["laterPaintMs"] = split.laterMs;
    const auto& selection = roll.context().state.selection;
    state.counters["selected"] = (double) selection.notes.size();
    state.counters["selectedPoints"] = (double) selection.points.size();
    keepFrame (image, "selected-stretched-crowd-" + juce::String (state.range (0)) + "-" + juce::String (state.range (1)) + "-"
                          + juce::String (state.range (2)));
}
BENCHMARK (editorPaintsSelectedStretchedCrowd)
    ->Args ({ 9900, 1300, 0 })
    ->Args ({ 4000, 60, 0 })
    ->Args ({ 4000, 60, 1 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);
} // namespace
