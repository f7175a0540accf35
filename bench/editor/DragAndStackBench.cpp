// Moving every note of a big sketch in the whole window, and the stacked-copy marks of its next
// frame: over 20,000 and 200,000 bent notes, all selected by Ctrl+A, a drag of a pitch point that
// the grabbed points of every selected note follow (one drag step per run) and Right, which moves
// the notes one grid step later (also over a sketch of four-note smart-copy groups, the notes or
// their points); then one paint of the roll after Shift+Up (every note's sound changed, so the
// stacked-copy finder looks at them all again) and after a drag in the velocity lane (only the
// notes' velocities changed, which the finder does not read).
#include "WindowBenchSteps.h"

#include "editor/bench/EditorBench.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollModelSync.h"
#include "model/GroupShape.h"
#include "model/NoteSequence.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <chrono>
#include <optional>

namespace
{
/** The window at 1920 x 1080 on `notes` bent notes, every one selected by Ctrl+A. */
struct SelectedBentWindow
{
    /** With `heldPads`, every 50th note is held for 40 beats under the others; with `grouped`,
        every four notes in a row are one smart-copy group sharing the first one's shape. */
    static juce::MemoryBlock sketchOf (int notes, bool heldPads, bool grouped = false)
    {
        if (! heldPads && ! grouped)
            return glimmerkey::benchsupport::bentSketch (notes);
        glimmerkey::model::NoteSequence::NoteList list;
        list.reserve ((size_t) notes);
        for (int i = 0; i < notes; ++i)
        {
            list.push_back (glimmerkey::benchsupport::bentNote (i));
            if (heldPads && i % 50 == 0)
                list.back().lengthBeats = 40.0;
            if (grouped)
            {
                list.back().groupId = i / 4 + 1;
                if (i % 4 != 0)
                    glimmerkey::model::takeGroupShape (list.back(), list[(size_t) (i - i % 4)]);
            }
        }
        return glimmerkey::benchsupport::sketchFileOf (list);
    }

    explicit SelectedBentWindow (int notes, bool heldPads = false, bool grouped = false)
        : bench (glimmerkey::benchsupport::wholeWindowOn (sketchOf (notes, heldPads, grouped)))
    {
        glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    }

    PianoRollEditor& roll() { return bench.views().roll; }

    /** Pitch point `index` of a note in the middle of the view, in the window's coordinates. */
    std::optional<juce::Point<int>> visiblePoint (size_t index = 5) { return glimmerkey::benchsupport::visiblePitchPoint (bench, index); }

    glimmerkey::test::EditorBench bench;
};

/** One paint of the roll alone at its size (what the stacked-copy finder runs in). */
double dragStackRollPaintMs (PianoRollEditor& roll, juce::Image& image)
{
    const auto start = std::chrono::steady_clock::now();
    juce::Graphics g (image);
    roll.paintEntireComponent (g, true);
    return glimmerkey::benchsupport::msSince (start);
}
} // namespace

namespace
{
/** A press on a pitch point of a selected note (the same point of every selected note is
    grabbed), then one drag step per run, alternately 30 px right and back. */
void editorDragsGrabbedPointOfEveryBentNote (benchmark::State& state)
{
    SelectedBentWindow window ((int) state.range (0));
    auto& bench = window.bench;
    const auto at = window.visiblePoint();
    if (! at)
    {
        state.SkipWithError ("no pitch point in view");
        return;
    }
    bench.input().mouseDown (*at);
    bench.input().mouseDrag (*at + juce::Point<int> { 4, 0 });
    const auto grabbed = window.roll().context().state.selection.points.size();
    if (grabbed < (size_t) state.range (0))
    {
        state.SkipWithError ("the press did not grab the points of every selected note");
        return;
    }
    bool right = false;
    for (auto _ : state)
    {
        right = ! right;
        bench.input().mouseDrag (*at + juce::Point<int> { right ? 30 : 4, 0 });
    }
    bench.input().mouseUp (*at);
    state.counters["grabbed"] = (double) grabbed;
}
BENCHMARK (editorDragsGrabbedPointOfEveryBentNote)->Arg (20000)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (3);

/** A click on pitch point `state.range (1)` of a selected note grabs that point of every
    selected note (0: the first points, which move the notes' starts); then Right, one key per
    run, moves the grabbed points one grid step later. */
void editorNudgesEveryBentNoteRight (benchmark::State& state)
{
    SelectedBentWindow window ((int) state.range (0));
    auto& bench = window.bench;
    const auto at = window.visiblePoint ((size_t) state.range (1));
    if (! at)
    {
        state.SkipWithError ("no pitch point in view");
        return;
    }
    bench.input().click (*at);
    if (window.roll().context().state.selection.points.size() < (size_t) state.range (0))
    {
        state.SkipWithError ("the click did not grab the points of every selected note");
        return;
    }
    const juce::KeyPress right (juce::KeyPress::rightKey, 0, 0);
    const auto version = window.roll().context().model.notes().changeStamp();
    for (auto _ : state)
        bench.input().pressKey (right, &window.roll());
    bench.tick();
    if (window.roll().context().model.notes().changeStamp() == version)
        state.SkipWithError ("Right did not move the points");
}
BENCHMARK (editorNudgesEveryBentNoteRight)->Args ({ 20000, 5 })->Args ({ 200000, 5 })->Args ({ 20000, 0 })->Args ({ 200000, 0 })->Unit (benchmark::kMillisecond)->Iterations (3);

/** Right, one key per run, on every note of a sketch of four-note smart-copy groups, all
    selected by Ctrl+A: with `state.range (1)` at -1 the notes themselves move, else the click
    grabs that pitch point of every note first (0: the first points, which move the starts). */
void editorNudgesEveryGroupedBentNoteRight (benchmark::State& state)
{
    SelectedBentWindow window ((int) state.range (0), false, true);
    auto& bench = window.bench;
    if (state.range (1) >= 0)
    {
        const auto at = window.visiblePoint ((size_t) state.range (1));
        if (! at)
        {
            state.SkipWithError ("no pitch point in view");
            return;
        }
        bench.input().click (*at);
        if (window.roll().context().state.selection.points.size() < (size_t) state.range (0))
        {
            state.SkipWithError ("the click did not grab the points of every selected note");
            return;
        }
    }
    else if (window.roll().context().state.selection.notes.size() < (size_t) state.range (0))
    {
        state.SkipWithError ("Ctrl+A did not select every note");
        return;
    }
    const juce::KeyPress right (juce::KeyPress::rightKey, 0, 0);
    const auto version = window.roll().context().model.notes().changeStamp();
    for (auto _ : state)
        bench.input().pressKey (right, &window.roll());
    bench.tick();
    if (window.roll().context().model.notes().changeStamp() == version)
        state.SkipWithError ("Right did not move the notes");
}
BENCHMARK (editorNudgesEveryGroupedBentNoteRight)->Args ({ 20000, -1 })->Args ({ 200000, -1 })->Args ({ 20000, 5 })->Args ({ 200000, 5 })->Args ({ 20000, 0 })->Unit (benchmark::kMillisecond)->Iterations (3);

/** Shift+Up and Shift+Down in turn over every note (untimed), the window's ticks, then one timed
    paint of the roll: every note sounds anew, so the stacked-copy marks are worked out afresh.
    With `state.range (1)`, every 50th note is held for 40 beats. */
void editorRollPaintAfterTransposingEveryBentNote (benchmark::State& state)
{
    SelectedBentWindow window ((int) state.range (0), state.range (1) != 0);
    auto& bench = window.bench;
    auto& roll = window.roll();
    juce::Image image (juce::Image::ARGB, roll.getWidth(), roll.getHeight(), true, juce::SoftwareImageType());
    dragStackRollPaintMs (roll, image);
    const juce::KeyPress shiftUp (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0);
    const juce::KeyPress shiftDown (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0);
    bool up = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        up = ! up;
        bench.input().pressKey (up ? shiftUp : shiftDown, &roll);
        bench.tick (2);
        state.ResumeTiming();
        state.SetIterationTime (dragStackRollPaintMs (roll, image) / 1000.0);
    }
}
BENCHMARK (editorRollPaintAfterTransposingEveryBentNote)->Args ({ 20000, 0 })->Args ({ 200000, 0 })->Args ({ 200000, 1 })->Unit (benchmark::kMillisecond)->Iterations (3)->UseManualTime();

/** The expression panel opened on the velocity lane, then per run one drag step in the lane over
    every selected note (untimed, with the window's ticks) and one timed paint of the roll: only
    velocities changed, which the stacked-copy marks do not depend on. */
void editorRollPaintAfterVelocityDragOverEveryBentNote (benchmark::State& state)
{
    SelectedBentWindow window ((int) state.range (0));
    auto& bench = window.bench;
    auto& roll = window.roll();
    const auto& context = roll.context();
    roll.setExpressionPanelOpen (true);
    bench.tick (2);
    const auto lane = context.surface.geometry().expressionLaneArea();
    if (lane.isEmpty())
    {
        state.SkipWithError ("no velocity lane shown");
        return;
    }
    juce::Image image (juce::Image::ARGB, roll.getWidth(), roll.getHeight(), true, juce::SoftwareImageType());
    dragStackRollPaintMs (roll, image);
    const auto from = bench.editor().getLocalPoint (&roll, lane.getCentre());
    const auto version = context.model.notes().changeStamp();
    bench.input().mouseDown (from);
    bool low = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        low = ! low;
        bench.input().mouseDrag (from + juce::Point<int> { -200, low ? 20 : -20 });
        bench.tick (2);
        state.ResumeTiming();
        state.SetIterationTime (dragStackRollPaintMs (roll, image) / 1000.0);
    }
    bench.input().mouseUp (from);
    if (context.model.notes().changeStamp() == version)
        state.SkipWithError ("the lane drag changed no note");
}
BENCHMARK (editorRollPaintAfterVelocityDragOverEveryBentNote)->Arg (20000)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (3)->UseManualTime();
} // namespace
