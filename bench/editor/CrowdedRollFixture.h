#pragma once

// The crowded roll's window as its paint benchmarks open it: 1920 x 1080 over a big bent sketch,
// and the clicks that grab every note's pitch point or open the expression panel.
#include "WindowBenchSteps.h"

#include "editor/bench/EditorBench.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <chrono>

namespace glimmerkey::benchsupport
{
/** The bytes of a sketch of `count` bent notes, each detuned by its own few cents when `detuned`
    (a take sung into the roll: hundreds of pitches a few cents apart). */
inline juce::MemoryBlock crowdedRollSketch (int count, bool detuned)
{
    if (! detuned)
        return bentSketch (count);
    glimmerkey::model::NoteSequence::NoteList notes;
    notes.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        auto note = bentNote (i);
        note.microPitch = (double) (i % 97) * 0.0047 - 0.2;
        notes.push_back (note);
    }
    return sketchFileOf (notes);
}

inline glimmerkey::test::EditorBench::Options crowdedRollOptions (int notes, bool detuned)
{
    return wholeWindowOn (crowdedRollSketch (notes, detuned));
}

/** One full paint of the window into `image` per iteration, each after a small Shift+wheel step
    over `over` (away and back in turn, untimed), so no picture is reused: the mean paint's
    milliseconds. With `split`, also the first paint's (which finds what later ones keep) and
    the mean of the others. */
struct FirstAndLaterPaints
{
    double firstMs = 0.0, laterMs = 0.0;
};
inline double meanPaintMsAfterShiftWheelSteps (benchmark::State& state, glimmerkey::test::EditorBench& bench, juce::Point<int> over,
                                               juce::Image& image, FirstAndLaterPaints* split = nullptr)
{
    bool away = false;
    double paintMs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        away = ! away;
        bench.input().wheel (over, 0.0f, away ? -0.01f : 0.01f, juce::ModifierKeys::shiftModifier);
        bench.tick();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        const double ms = msSince (start);
        if (split != nullptr && paintMs == 0.0)
            split->firstMs = ms;
        paintMs += ms;
    }
    if (split != nullptr && state.iterations() > 1)
        split->laterMs = (paintMs - split->firstMs) / (double) (state.iterations() - 1);
    return paintMs / (double) state.iterations();
}

/** With every note selected, a click on the middle pitch point of the first note (the view zoomed
    in on it for the click, then back): the same point of every selected note is selected, so
    every note shows its handles. */
inline void grabMiddlePointOfEveryNote (glimmerkey::test::EditorBench& bench)
{
    auto& roll = bench.views().roll;
    const float zoomBefore = roll.zoomX, scrollBefore = roll.scrollX;
    roll.zoomX = (float) roll.context().state.view.contentBeats / 8.0f;
    roll.scrollX = 0.0f;
    bench.tick();
    bench.render();
    // The first note whose point is in the middle of the roll.
    const auto geometry = roll.surface().geometry();
    const auto grid = roll.surface().layout().grid;
    for (int i = 0; i < 48; ++i)
    {
        const auto note = bentNote (i);
        const auto& p = note.pitchPoints[5];
        const juce::Point<float> at (geometry.beatToX (note.startBeat + note.lengthBeats * p.time),
                                     geometry.pitchToY (note.noteNumber + p.pitch) + geometry.rowHeight() * 0.5f);
        if (grid.reduced (40.0f).contains (at))
        {
            bench.input().click (bench.editor().getLocalPoint (&roll, at.roundToInt()));
            break;
        }
    }
    bench.tick (2);
    roll.zoomX = zoomBefore;
    roll.scrollX = scrollBefore;
    bench.tick();
}

/** A click on the expression bar's toggle at the roll's bottom left: the panel opens on its
    velocity lane. */
inline void openExpressionPanel (glimmerkey::test::EditorBench& bench)
{
    auto& roll = bench.views().roll;
    bench.render();
    const auto geometry = roll.surface().geometry();
    const float barTop = geometry.noteGridArea().getBottom();
    const juce::Point<float> toggle (20.0f, barTop + (float) roll.context().state.panels.expression.bandHeight * 0.5f);
    bench.input().click (bench.editor().getLocalPoint (&roll, toggle.roundToInt()));
    bench.tick (30);
    // The panel's opening animation, settled as it is a moment later.
    roll.setExpressionPanelOpen (roll.context().state.panels.expression.open);
    bench.tick();
    bench.render();
}
} // namespace glimmerkey::benchsupport
