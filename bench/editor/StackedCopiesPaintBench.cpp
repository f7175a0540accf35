// The roll's paint over copies stacked on their notes: 200,000 bent notes, every one selected by
// Ctrl+A, then `state.range (0)` Shift+drags of a note out and back to where it was (each one a
// duplicate of the whole selection dropped on the notes it copied), so every place holds that
// many notes more, all of them selected (the drags are made with the view zoomed in on the
// sketch's start, where a note is wide enough to grab). The view then shows the whole sketch as
// the window opened (`state.range (1)` 0) or `state.range (1)` beats from the sketch's start, and
// each iteration is one full paint of the window at 1920 x 1080 after a small Shift+wheel step, so
// no picture is reused. With `state.range (2)` 1 the selection is then Shift+dragged left past the
// sketch's start (a pile of thousands held at beat 0); with 2 the drags copy one note alone,
// selected first, which piles that many copies on it.
#include "CrowdedRollFixture.h"

#include "editor/bench/EditorBench.h"
#include "pianoroll/PianoRollEditor.h"
#include "model/CurveEvaluation.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace
{
using glimmerkey::benchsupport::crowdedRollOptions;
using glimmerkey::benchsupport::keepFrame;
using glimmerkey::benchsupport::meanPaintMsAfterShiftWheelSteps;

/** A Shift+drag of the note under `from` out by 90 px and back to where it started: a copy of
    the whole selection dropped on the notes it copied. */
void duplicateInPlace (glimmerkey::test::EditorBench& bench, juce::Point<int> from)
{
    const auto shiftDrag = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    bench.input().mouseDown (from, shiftDrag);
    for (int step = 1; step <= 3; ++step)
    {
        bench.input().mouseDrag (from + juce::Point<int> (30 * step, 0), shiftDrag);
        bench.tick();
    }
    bench.input().mouseDrag (from, shiftDrag);
    bench.tick();
    bench.input().mouseUp (from, juce::ModifierKeys::shiftModifier);
    bench.tick (2);
    // Long enough that the next press is no second click.
    bench.clock().advance (1000);
}

void editorPaintsStackedCopies (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (crowdedRollOptions (200000, false));
    glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    auto& roll = bench.views().roll;
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    const float openingZoom = roll.zoomX;
    const auto& view = roll.context().state.view;
    const auto showBeats = [&] (double beats) { glimmerkey::benchsupport::showBeatsFromStart (bench, beats, openingZoom); };
    showBeats (16.0);
    const auto from = glimmerkey::benchsupport::pointOverANoteBesideTheMiddle (bench, 1);
    if (! from)
    {
        state.SkipWithError ("no note under the roll's middle");
        return;
    }
    auto grabAt = *from;
    if (state.range (2) == 2)
    {
        // The note under the pointer alone (as a click on it away from a group selection
        // leaves it), copied where it lies again and again. Zoomed in until its pitch points lie
        // far apart, it is grabbed on its curve between two of them: the copy on top is the
        // primary note, whose points a press would otherwise take.
        const auto inRoll = roll.getLocalPoint (&bench.editor(), *from).toFloat();
        auto& selection = roll.context().state.selection;
        const int id = glimmerkey::pianoroll::hits::noteIdAt (roll.context(), inRoll.x, inRoll.y);
        selection.notes.clear();
        selection.notes.insert (id);
        selection.primaryId = id;
        selection.groupSelection = false;
        const auto* note = roll.context().model.notes().findById (id);
        if (note == nullptr)
        {
            state.SkipWithError ("no note under the roll's middle");
            return;
        }
        roll.zoomX = (float) (view.contentBeats / (note->lengthBeats * 3.0));
        roll.scrollX = (float) (note->startBeat - note->lengthBeats);
        bench.tick (2);
        bench.render();
        const auto geometry = roll.surface().geometry();
        const double t = 5.5 / 11.0;
        const juce::Point<float> onCurve (geometry.beatToX (note->startBeat + t * note->lengthBeats),
                                          geometry.pitchToY (note->effectivePitch() + glimmerkey::model::evaluatePitchCurve (note->pitchPoints, t))
                                              + geometry.rowHeight() * 0.5f);
        grabAt = bench.editor().getLocalPoint (&roll, onCurve.roundToInt());
    }
    for (int copy = 0; copy < (int) state.range (0); ++copy)
        duplicateInPlace (bench, grabAt);
    if (state.range (2) == 1)
    {
        // Zoomed out six notches, a Shift+drag of the selection 357 px to the left: every note
        // that would start before the sketch is held at its start, a pile of thousands.
        showBeats (0.0);
        glimmerkey::benchsupport::zoomOutNotches (bench, over, 6);
        const auto grab = glimmerkey::benchsupport::pointOverANoteBesideTheMiddle (bench, 1);
        if (! grab)
        {
            state.SkipWithError ("no note under the roll's middle");
            return;
        }
        glimmerkey::benchsupport::shiftDragBy (bench, *grab, { -357, -95 });
    }
    const int beats = (int) state.range (1);
    showBeats ((double) beats);

    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    glimmerkey::benchsupport::FirstAndLaterPaints split;
    state.counters["paintMs"] = meanPaintMsAfterShiftWheelSteps (state, bench, over, image, &split);
    state.counters["firstPaintMs"] = split.firstMs;
    state.counters["laterPaintMs"] = split.laterMs;
    keepFrame (image, "stacked-copies-" + juce::String (state.range (0)) + "-" + juce::String (beats) + "-" + juce::String (state.range (2)));
    state.counters["notes"] = (double) roll.context().model.notes().size();
    state.counters["selected"] = (double) roll.context().state.selection.notes.size();
    int atStart = 0;
    for (const auto& n : roll.context().model.notes())
        atStart += n.startBeat == 0.0 ? 1 : 0;
    state.counters["atBeatZero"] = (double) atStart;
    state.counters["pxPerBeat"] = roll.context().surface.geometry().pixelsPerBeat();
}
BENCHMARK (editorPaintsStackedCopies)
    ->Args ({ 1, 0, 0 })
    ->Args ({ 1, 64, 0 })
    ->Args ({ 1, 0, 1 })
    ->Args ({ 1, 1024, 1 })
    ->Args ({ 1, 64, 1 })
    ->Args ({ 1, 8, 1 })
    ->Args ({ 300, 16, 2 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);
} // namespace
