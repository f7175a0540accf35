// The roll's paint over a crowd that is no pile: 200,000 bent notes, every one selected by Ctrl+A,
// the view zoomed out `state.range (0)` Ctrl+wheel notches, then a Shift+drag of a note 357 px to
// the right (a duplicate of the whole selection, moved as far as the zoom makes 357 px: hundreds
// of beats). The view stays where the drag left it, so thousands of long bent notes and their
// copies cross it on rows of their own; each iteration is one full paint of the window at
// 1920 x 1080 after a small Shift+wheel step, so no picture is reused.
#include "CrowdedRollFixture.h"

#include "editor/bench/EditorBench.h"
#include "pianoroll/PianoRollEditor.h"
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

void editorPaintsDraggedCrowd (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (crowdedRollOptions (200000, false));
    glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    auto& roll = bench.views().roll;
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    const int notches = (int) state.range (0);
    glimmerkey::benchsupport::zoomOutNotches (bench, over, notches);
    const auto from = glimmerkey::benchsupport::pointOverANoteBesideTheMiddle (bench, -1);
    if (! from)
    {
        state.SkipWithError ("no note under the roll's middle");
        return;
    }
    glimmerkey::benchsupport::shiftDragBy (bench, *from, { 357, 40 });

    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    glimmerkey::benchsupport::FirstAndLaterPaints split;
    state.counters["paintMs"] = meanPaintMsAfterShiftWheelSteps (state, bench, over, image, &split);
    state.counters["firstPaintMs"] = split.firstMs;
    state.counters["laterPaintMs"] = split.laterMs;
    keepFrame (image, "dragged-crowd-" + juce::String (notches));
    const auto& inView = roll.context().model.notes();
    state.counters["notes"] = (double) inView.size();
    state.counters["pxPerBeat"] = roll.context().surface.geometry().pixelsPerBeat();
    state.counters["selected"] = (double) roll.context().state.selection.notes.size();
    state.counters["beatsInView"] = roll.context().state.view.contentBeats / roll.context().state.view.zoomX;
}
BENCHMARK (editorPaintsDraggedCrowd)->Arg (6)->Arg (3)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace
