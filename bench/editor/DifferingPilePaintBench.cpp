// The roll's paint over a pile of notes that differ: 200,000 bent notes, every one selected by
// Ctrl+A, the view showing `state.range (0)` beats from the sketch's start, then a Shift+drag of
// a note 357 px to the left (a duplicate of the whole selection moved as far as that zoom makes
// 357 px). Every copy that would start before the sketch is held at beat 0 and keeps its end: a
// staircase of lengths, each copy with its own curve, piled on the first beats of 48 rows. The
// view then shows `state.range (1)` beats from the start (0: the zoom the window opened with), and
// each iteration is one full paint of the window at 1920 x 1080 after a small Shift+wheel step, so
// no picture is reused.
//
// The staircases: a sketch of 200,000 bent notes where each note of the first six beats (one on each of its 48 rows) lies
// under `state.range (0)` copies of itself, each a hair longer and bent a little further than the
// one under it; with `state.range (2)` 1 every note is selected by Ctrl+A. The view shows
// `state.range (1)` beats from the start: piles of notes with no two alike, every one showing its
// whole curve and its point markers on the same pixels as the rest of its pile.
#include "CrowdedRollFixture.h"
#include "WindowBenchSteps.h"

#include "editor/bench/EditorBench.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

namespace
{
using glimmerkey::benchsupport::crowdedRollOptions;
using glimmerkey::benchsupport::keepFrame;
using glimmerkey::benchsupport::meanPaintMsAfterShiftWheelSteps;

void editorPaintsDifferingPile (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (crowdedRollOptions (200000, false));
    glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    auto& roll = bench.views().roll;
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    const float openingZoom = roll.zoomX;
    const auto dragBeats = (double) state.range (0), viewBeats = (double) state.range (1);
    if (! glimmerkey::benchsupport::pileCopiesAtTheStart (bench, dragBeats, openingZoom))
    {
        state.SkipWithError ("no note under the roll's middle");
        return;
    }
    glimmerkey::benchsupport::showBeatsFromStart (bench, viewBeats, openingZoom);

    const auto geometry = roll.context().surface.geometry();
    const auto grid = roll.context().surface.layout().grid;
    const double fromBeat = geometry.xToBeat (grid.getX()), toBeat = geometry.xToBeat (grid.getRight());
    int piled = 0, inView = 0;
    for (const auto& n : roll.context().model.notes())
    {
        piled += n.startBeat == 0.0 ? 1 : 0;
        inView += n.startBeat < toBeat && n.endBeat() > fromBeat ? 1 : 0;
    }
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    glimmerkey::benchsupport::FirstAndLaterPaints split;
    state.counters["paintMs"] = meanPaintMsAfterShiftWheelSteps (state, bench, over, image, &split);
    state.counters["firstPaintMs"] = split.firstMs;
    state.counters["laterPaintMs"] = split.laterMs;
    keepFrame (image, "differing-pile-" + juce::String (state.range (0)) + "-" + juce::String (state.range (1)));
    state.counters["atBeatZero"] = (double) piled;
    state.counters["inView"] = (double) inView;
    state.counters["gridWidth"] = (double) grid.getWidth();
    state.counters["pxPerBeat"] = geometry.pixelsPerBeat();
}
BENCHMARK (editorPaintsDifferingPile)
    ->Args ({ 800, 16 })
    ->Args ({ 400, 16 })
    ->Args ({ 400, 2 })
    ->Args ({ 600, 4 })
    ->Args ({ 600, 1 })
    ->Args ({ 200, 1 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);

void editorPaintsStaircasePiles (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (
        glimmerkey::benchsupport::wholeWindowOn (glimmerkey::benchsupport::staircasePileSketch (200000, (int) state.range (0), 6.0)));
    auto& roll = bench.views().roll;
    const float openingZoom = roll.zoomX;
    if (state.range (2) != 0)
        glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    else
    {
        bench.answerFirstRun();
        bench.tick (2);
    }
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    glimmerkey::benchsupport::showBeatsFromStart (bench, (double) state.range (1), openingZoom);

    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    glimmerkey::benchsupport::FirstAndLaterPaints split;
    state.counters["paintMs"] = meanPaintMsAfterShiftWheelSteps (state, bench, over, image, &split);
    state.counters["firstPaintMs"] = split.firstMs;
    state.counters["laterPaintMs"] = split.laterMs;
    keepFrame (image, "staircase-piles-" + juce::String (state.range (0)) + "-" + juce::String (state.range (1)) + "-"
                          + juce::String (state.range (2)));
    state.counters["notes"] = (double) roll.context().model.notes().size();
    state.counters["pxPerBeat"] = roll.context().surface.geometry().pixelsPerBeat();
}
BENCHMARK (editorPaintsStaircasePiles)
    ->Args ({ 40, 8, 1 })
    ->Args ({ 40, 8, 0 })
    ->Args ({ 40, 2, 1 })
    ->Args ({ 10, 8, 1 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);
} // namespace
