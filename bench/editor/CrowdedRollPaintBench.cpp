// The roll's paint when very many notes are in view, as a musician looking over a big sketch
// waits for each frame: 200,000 bent notes (`state.range (1)`), every one selected by Ctrl+A, then
// Ctrl+wheel over the roll `state.range (0)` notches (0: the view the window opens with, half the
// sketch; 6 down: zoomed out as far as it goes, the whole sketch across the roll; -40, that is 40
// up: zoomed in until each note's handles show apart). With `state.range (2)`, the same pitch point
// of every note grabbed by a click, so every note shows its handles; with `state.range (3)`, the
// expression panel opened on its velocity lane by a click on its toggle (a stem and a label per
// selected note); with `state.range (4)`, every note detuned by its own few cents, so the selected
// notes' same-pitch spans hold hundreds of pitches. Each iteration is one full paint of the window
// at 1920 x 1080 after a small Shift+wheel step, so no picture is reused.
#include "CrowdedRollFixture.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace
{
using glimmerkey::benchsupport::crowdedRollOptions;
using glimmerkey::benchsupport::grabMiddlePointOfEveryNote;
using glimmerkey::benchsupport::keepFrame;
using glimmerkey::benchsupport::meanPaintMsAfterShiftWheelSteps;
using glimmerkey::benchsupport::openExpressionPanel;

void editorPaintsCrowdedSelectedRoll (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (crowdedRollOptions ((int) state.range (1), state.range (4) != 0));
    glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    auto& roll = bench.views().roll;
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    if (state.range (2) != 0)
        grabMiddlePointOfEveryNote (bench);
    if (state.range (3) != 0)
        openExpressionPanel (bench);
    for (int i = 0; i < std::abs ((int) state.range (0)); ++i)
    {
        bench.input().wheel (over, 0.0f, state.range (0) > 0 ? -0.5f : 0.5f, juce::ModifierKeys::ctrlModifier);
        bench.tick();
    }
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    state.counters["paintMs"] = meanPaintMsAfterShiftWheelSteps (state, bench, over, image);
    keepFrame (image, "crowded-roll-" + juce::String (state.range (0)) + "-" + juce::String (state.range (2)) + "-"
                          + juce::String (state.range (3)) + "-" + juce::String (state.range (4)));
    state.counters["beatsInView"] = roll.context().state.view.contentBeats / roll.context().state.view.zoomX;
    state.counters["selected"] = (double) roll.context().state.selection.notes.size();
    state.counters["laneOpen"] = roll.context().state.panels.expression.open ? 1.0 : 0.0;
    state.counters["selectedPoints"] = (double) roll.context().state.selection.points.size();
}
BENCHMARK (editorPaintsCrowdedSelectedRoll)
    ->Args ({ 0, 200000, 0, 0, 0 })
    ->Args ({ 6, 200000, 0, 0, 0 })
    ->Args ({ 0, 200000, 1, 0, 0 })
    ->Args ({ 6, 200000, 1, 0, 0 })
    ->Args ({ -40, 200000, 1, 0, 0 })
    ->Args ({ 0, 200000, 0, 1, 0 })
    ->Args ({ 6, 200000, 0, 1, 0 })
    ->Args ({ -40, 200000, 0, 1, 0 })
    ->Args ({ 0, 200000, 0, 0, 1 })
    ->Args ({ 6, 200000, 0, 0, 1 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);
} // namespace
