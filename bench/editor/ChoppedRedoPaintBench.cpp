// The roll's paint with its velocity lane open after a whole big sketch was chopped, as a
// musician who chopped every note, took it back with Ctrl+Z and brought it again with Ctrl+Y
// waits for the next frame: 100,000 bent notes (`state.range (1)`: 400,000 slices, about as many
// as can play), Ctrl+A, Ctrl+K and the Chop dialog's Save (every note chopped into its slices,
// each slice a stem of its own in the lane), then with `state.range (2)` Ctrl+Z and Ctrl+Y; the
// view zoomed out by `state.range (0)` Ctrl+wheel notches (0: the view the window opens with, 6:
// the whole sketch). Each iteration is one full paint of the window at 1920 x 1080 after a small
// Shift+wheel step, so no picture is reused.
#include "CrowdedRollFixture.h"

#include "dialogs/chop/ChopDialog.h"
#include "pianoroll/chopgen/ChopSession.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

namespace
{
void editorPaintsVelocityLaneOverRedoneChop (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (glimmerkey::benchsupport::crowdedRollOptions ((int) state.range (1), false));
    glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    auto& roll = bench.views().roll;
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    bench.input().pressKey (juce::KeyPress ('k', ctrl, 0), &roll);
    bench.tick();
    auto* dialog = glimmerkey::pianoroll::chopSession::openDialog (roll.editSessions());
    if (dialog == nullptr || ! dialog->onSave)
    {
        state.SkipWithError ("Ctrl+K did not open the Chop dialog");
        return;
    }
    dialog->onSave();
    bench.tick (2);
    if (state.range (2) != 0)
    {
        bench.input().pressKey (juce::KeyPress ('z', ctrl, 0), &roll);
        bench.tick (2);
        bench.input().pressKey (juce::KeyPress ('y', ctrl, 0), &roll);
        bench.tick (2);
    }
    glimmerkey::benchsupport::openExpressionPanel (bench);
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    for (int i = 0; i < (int) state.range (0); ++i)
    {
        bench.input().wheel (over, 0.0f, -0.5f, ctrl);
        bench.tick();
    }
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    state.counters["paintMs"] = glimmerkey::benchsupport::meanPaintMsAfterShiftWheelSteps (state, bench, over, image);
    glimmerkey::benchsupport::keepFrame (image, "chopped-redo-" + juce::String (state.range (0)) + "-" + juce::String (state.range (2)));
    state.counters["notes"] = (double) bench.processor().getMainSequence().noteCount();
    state.counters["selected"] = (double) roll.context().state.selection.notes.size();
    state.counters["laneOpen"] = roll.context().state.panels.expression.open ? 1.0 : 0.0;
}
BENCHMARK (editorPaintsVelocityLaneOverRedoneChop)
    ->Args ({ 0, 100000, 0 })
    ->Args ({ 0, 100000, 1 })
    ->Args ({ 6, 100000, 1 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);
} // namespace
