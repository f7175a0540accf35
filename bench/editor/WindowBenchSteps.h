#pragma once

// What the whole-window benchmarks share: the window at 1920 x 1080 opened on a sketch, its notes
// all selected as a musician selects them, the pitch point a drag grabs, a key's milliseconds up
// to the window's next tick, and the frames kept to compare the pictures of two builds.
#include "editor/bench/EditorBench.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollSurface.h"

#include <juce_graphics/juce_graphics.h>

#include <chrono>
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
