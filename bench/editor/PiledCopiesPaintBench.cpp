// The roll's paint over a pile of copies: 200,000 bent notes, every one selected by Ctrl+A, the
// view zoomed out `state.range (0)` Ctrl+wheel notches, then a Shift+drag of a note 357 px to the
// left (a duplicate of the whole selection, moved as far as the zoom makes 357 px). Every copy
// that would start before the sketch starts is held at beat 0, so at that zoom tens of thousands
// of copies lie on the first half beat. The view then goes back to the zoom the window opened
// with, at the sketch's start (`state.range (1)` 1) or in its middle (0), and each iteration is one
// full paint of the window at 1920 x 1080 after a small Shift+wheel step, so no picture is reused.
// The window's jobs run at once on the message thread (`state.range (2)` 0: a paint waits for
// every search it starts) or on the window's pool of two threads (1).
#include "CrowdedRollFixture.h"

#include "editor/bench/EditorBench.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "platform/ThreadPoolJobRegistry.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <optional>

namespace
{
using glimmerkey::benchsupport::crowdedRollOptions;
using glimmerkey::benchsupport::keepFrame;
using glimmerkey::benchsupport::meanPaintMsAfterShiftWheelSteps;

void editorPaintsPiledCopies (benchmark::State& state)
{
    glimmerkey::platform::ThreadPoolJobRegistry pool (2); // outlives the window, as the services do
    auto options = crowdedRollOptions (200000, false);
    if (state.range (2) != 0)
        options.jobs = &pool;
    glimmerkey::test::EditorBench bench (options);
    glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    auto& roll = bench.views().roll;
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    const float openingZoom = roll.zoomX;
    const int notches = (int) state.range (0);
    glimmerkey::benchsupport::zoomOutNotches (bench, over, notches);
    const auto from = glimmerkey::benchsupport::pointOverANoteBesideTheMiddle (bench, 1);
    if (! from)
    {
        state.SkipWithError ("no note under the roll's middle");
        return;
    }
    glimmerkey::benchsupport::shiftDragBy (bench, *from, { -357, -95 });

    roll.zoomX = openingZoom;
    if (state.range (1) != 0)
        roll.scrollX = 0.0f;
    bench.tick (2);

    int piled = 0;
    double longestPiled = 0.0;
    for (const auto& n : roll.context().model.notes())
        if (n.startBeat == 0.0)
        {
            ++piled;
            longestPiled = juce::jmax (longestPiled, n.lengthBeats);
        }
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    glimmerkey::benchsupport::FirstAndLaterPaints split;
    state.counters["paintMs"] = meanPaintMsAfterShiftWheelSteps (state, bench, over, image, &split);
    state.counters["firstPaintMs"] = split.firstMs;
    state.counters["laterPaintMs"] = split.laterMs;
    keepFrame (image, "piled-copies-" + juce::String (notches) + "-" + juce::String (state.range (1)));
    state.counters["notes"] = (double) roll.context().model.notes().size();
    state.counters["atBeatZero"] = (double) piled;
    state.counters["longestAtZero"] = longestPiled;
    state.counters["pxPerBeat"] = roll.context().surface.geometry().pixelsPerBeat();
    state.counters["selected"] = (double) roll.context().state.selection.notes.size();
    state.counters["beatsInView"] = roll.context().state.view.contentBeats / roll.context().state.view.zoomX;
    const auto& stacked = roll.registries().folderStates.get<glimmerkey::pianoroll::RollPaintMemory>().stacked;
    state.counters["searchesToJobs"] = (double) stacked.searchesStarted();
    state.counters["marked"] = (double) (stacked.duplicates().size() + stacked.kept().size());
}
BENCHMARK (editorPaintsPiledCopies)
    ->Args ({ 6, 1, 0 })
    ->Args ({ 3, 1, 0 })
    ->Args ({ 6, 0, 0 })
    ->Args ({ 6, 1, 1 })
    ->Args ({ 3, 1, 1 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);
} // namespace
