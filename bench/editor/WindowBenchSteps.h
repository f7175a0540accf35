#pragma once

// What the whole-window benchmarks share: the window at 1920 x 1080 opened on a sketch, its notes
// all selected as a musician selects them, the pitch point a drag grabs, a key's milliseconds up
// to the window's next tick, and the frames kept to compare the pictures of two builds.
#include "editor/bench/EditorBench.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "support/BentSketch.h"

#include <juce_graphics/juce_graphics.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

namespace glimmerkey::benchsupport
{
inline double msSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

/** The whole window at 1920 x 1080, opened on the sketch file `sketch`. */
inline glimmerkey::test::EditorBench::Options wholeWindowOn (juce::MemoryBlock sketch)
{
    glimmerkey::test::EditorBench::Options options;
    options.width = 1920;
    options.height = 1080;
    options.restoredState = std::move (sketch);
    return options;
}

/** The window's first-run question answered and its first ticks run, then Ctrl+A in the roll and
    the ticks after it: every note selected. */
inline void openWithEveryNoteSelected (glimmerkey::test::EditorBench& bench)
{
    bench.answerFirstRun();
    bench.tick (2);
    bench.input().pressKey (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0), &bench.views().roll);
    bench.tick (2);
}

/** `key` in the roll and the window's next tick: milliseconds. */
inline double keyAndTickMs (glimmerkey::test::EditorBench& bench, const juce::KeyPress& key)
{
    const auto start = std::chrono::steady_clock::now();
    bench.input().pressKey (key, &bench.views().roll);
    bench.tick();
    return msSince (start);
}

/** `act`, then the window's next two ticks, then one full paint into `image`: the milliseconds of
    each added to its sum. */
inline void timeStepTicksAndPaint (glimmerkey::test::EditorBench& bench, juce::Image& image, const std::function<void()>& act, double& actMs,
                                   double& ticksMs, double& paintMs)
{
    auto start = std::chrono::steady_clock::now();
    act();
    actMs += msSince (start);
    start = std::chrono::steady_clock::now();
    bench.tick (2);
    ticksMs += msSince (start);
    start = std::chrono::steady_clock::now();
    juce::Graphics g (image);
    bench.editor().paintEntireComponent (g, true);
    paintMs += msSince (start);
}

/** Pitch point `index` of a note in the middle of the roll's view, in the window's coordinates. */
inline std::optional<juce::Point<int>> visiblePitchPoint (glimmerkey::test::EditorBench& bench, std::size_t index = 5)
{
    auto& roll = bench.views().roll;
    const auto& context = roll.context();
    const auto g = context.surface.geometry();
    const auto grid = g.noteGridArea().reduced (40.0f);
    for (const auto& n : context.model.notes())
    {
        if (n.pitchPoints.size() <= index)
            continue;
        const auto& p = n.pitchPoints[index];
        const juce::Point<float> at { g.beatToX (n.startBeat + p.time * n.lengthBeats), g.pitchToY (n.noteNumber + n.microPitch + p.pitch) };
        if (grid.contains (at))
            return bench.editor().getLocalPoint (&roll, at.roundToInt());
    }
    return std::nullopt;
}

/** The bytes of a sketch of `count` bent notes where each of the notes of the first `pileBeats`
    beats lies under `depth` copies of itself, each copy a hair longer than the one under it and its
    curve bent a little further (as copies dragged over their notes leave them, or a staircase
    held at the sketch's start): piles of notes that differ, on the same pixels of a zoomed-in view,
    with no two of them alike. */
inline juce::MemoryBlock staircasePileSketch (int count, int depth, double pileBeats)
{
    glimmerkey::model::NoteSequence::NoteList notes;
    notes.reserve ((std::size_t) count + (std::size_t) depth * (std::size_t) (pileBeats * 8.0 + 1.0));
    for (int i = 0; i < count; ++i)
    {
        const auto note = bentNote (i);
        notes.push_back (note);
        if (note.startBeat >= pileBeats)
            continue;
        for (int k = 1; k <= depth; ++k)
        {
            auto copy = note;
            copy.lengthBeats += 0.0005 * k;
            for (auto& p : copy.pitchPoints)
                p.pitch += 0.002 * k * std::sin (p.time * 7.0 + k);
            notes.push_back (copy);
        }
    }
    return sketchFileOf (notes);
}

/** The roll zoomed to show `beats` from the sketch's start (0: the zoom `openingZoom` the window
    opened with, from the start too), its ticks run and one frame rendered. */
inline void showBeatsFromStart (glimmerkey::test::EditorBench& bench, double beats, float openingZoom)
{
    auto& roll = bench.views().roll;
    roll.zoomX = beats > 0.0 ? (float) (roll.context().state.view.contentBeats / beats) : openingZoom;
    roll.scrollX = 0.0f;
    bench.tick (2);
    bench.render();
}

/** `notches` steps of Ctrl+wheel down over `over` (the window's coordinates), each with its tick:
    the view zoomed out as a musician zooms it. */
inline void zoomOutNotches (glimmerkey::test::EditorBench& bench, juce::Point<int> over, int notches)
{
    for (int i = 0; i < notches; ++i)
    {
        bench.input().wheel (over, 0.0f, -0.5f, juce::ModifierKeys::ctrlModifier);
        bench.tick();
    }
}

/** A Shift+drag from `from` by `by` (the window's coordinates) in `steps` steps, each with its
    tick, and the release: a duplicate of the selection, dropped `by` away. */
inline void shiftDragBy (glimmerkey::test::EditorBench& bench, juce::Point<int> from, juce::Point<int> by, int steps = 6)
{
    const auto shiftDrag = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    bench.input().mouseDown (from, shiftDrag);
    for (int step = 1; step <= steps; ++step)
    {
        bench.input().mouseDrag (from + juce::Point<int> (by.x * step / steps, by.y * step / steps), shiftDrag);
        bench.tick();
    }
    bench.input().mouseUp (from + by, juce::ModifierKeys::shiftModifier);
    bench.tick (2);
}

/** A point of the roll (the window's coordinates) over a note, the nearest found going right of
    the grid's middle (`side` 1) or left of it (`side` -1). */
inline std::optional<juce::Point<int>> pointOverANoteBesideTheMiddle (glimmerkey::test::EditorBench& bench, int side)
{
    auto& roll = bench.views().roll;
    const auto& context = roll.context();
    const auto grid = context.surface.layout().grid;
    const int y0 = (int) grid.getCentreY();
    for (int dx = 0; dx < 400; dx += 3)
        for (int dy = -120; dy <= 120; dy += 2)
        {
            const juce::Point<float> at (grid.getCentreX() + (float) (side * dx), (float) (y0 + dy));
            if (glimmerkey::pianoroll::hits::noteIdAt (context, at.x, at.y) >= 0)
                return bench.editor().getLocalPoint (&roll, at.roundToInt());
        }
    return std::nullopt;
}

/** With every note selected, a Shift+drag of a note 357 px to the left (and 95 px up) with the view
    showing `beatsInView` from the sketch's start (0: as the window opened): a duplicate of the
    whole selection moved left by 357 px of that zoom. Every copy that would start before the
    sketch is held at its start and keeps its end, so a pile of notes that differ (a staircase of
    lengths, each with its own curve) lies on the first beats. False when no note lies under the
    roll's middle to grab. */
inline bool pileCopiesAtTheStart (glimmerkey::test::EditorBench& bench, double beatsInView, float openingZoom)
{
    showBeatsFromStart (bench, beatsInView, openingZoom);
    const auto grab = pointOverANoteBesideTheMiddle (bench, 1);
    if (! grab)
        return false;
    shiftDragBy (bench, *grab, { -357, -95 });
    return true;
}

/** With GK_SCREENSHOTS=<folder>, keeps `image` there as `<name>.png`, to compare the pictures of
    two builds. */
inline void keepFrame (const juce::Image& image, const juce::String& name)
{
    if (const auto* folder = std::getenv ("GK_SCREENSHOTS"))
    {
        const auto file = juce::File (folder).getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}
} // namespace glimmerkey::benchsupport
