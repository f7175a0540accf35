// Edits of every note of a big sketch in the whole window: Ctrl+A, then Shift+Up and Shift+Down in
// turn over 20,000 and 200,000 bent notes, each followed by the window's next two timer ticks (the
// processor's copy of the notes, the saved-state mark, the playlist) and one full paint at
// 1920 x 1080, as a musician transposing a whole sketch waits for it; the key's, the ticks' and
// the paint's shares are given beside the total. Beside them, the other things a musician does to
// a whole big sketch from the window: Shift+wheel along it, Ctrl+K and the Chop dialog's Save over
// every note, Save Sketch As and Save Sketch.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/files/EditorFileCommands.h"
#include "files/sketch/SketchFileCommands.h"
#include "support/BentSketch.h"
#include "dialogs/chop/ChopDialog.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/chopgen/ChopSession.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <chrono>

namespace
{
using glimmerkey::benchsupport::bentSketch;

/** The window at 1920 x 1080 opened on `notes` bent notes, its first-run question answered and
    its first ticks run. */
struct BentSketchWindow
{
    static glimmerkey::test::EditorBench::Options optionsFor (int notes)
    {
        glimmerkey::test::EditorBench::Options options;
        options.width = 1920;
        options.height = 1080;
        options.restoredState = bentSketch (notes);
        return options;
    }

    explicit BentSketchWindow (int notes) : bench (optionsFor (notes))
    {
        bench.answerFirstRun();
        bench.tick (2);
    }

    /** Ctrl+A in the roll, and the ticks after it. */
    void selectEveryNote()
    {
        bench.input().pressKey (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0), &bench.views().roll);
        bench.tick (2);
    }

    glimmerkey::test::EditorBench bench;
};

/** Milliseconds since `start`. */
double bulkEditMsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

namespace
{
void editorMovesEveryBentNoteBySemitone (benchmark::State& state)
{
    BentSketchWindow window ((int) state.range (0));
    auto& bench = window.bench;
    auto& roll = bench.views().roll;
    window.selectEveryNote();
    const juce::KeyPress shiftUp (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0);
    const juce::KeyPress shiftDown (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0);
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    bool up = false;
    double keyMs = 0, ticksMs = 0, paintMs = 0, stillMs = 0;
    for (auto _ : state)
    {
        up = ! up;
        auto start = std::chrono::steady_clock::now();
        bench.input().pressKey (up ? shiftUp : shiftDown, &roll);
        keyMs += bulkEditMsSince (start);
        start = std::chrono::steady_clock::now();
        bench.tick (2);
        ticksMs += bulkEditMsSince (start);
        start = std::chrono::steady_clock::now();
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        paintMs += bulkEditMsSince (start);
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        bench.editor().paintEntireComponent (g, true);
        stillMs += bulkEditMsSince (start);
        state.ResumeTiming();
    }
    const auto runs = (double) state.iterations();
    state.counters["keyMs"] = keyMs / runs;
    state.counters["ticksMs"] = ticksMs / runs;
    state.counters["paintMs"] = paintMs / runs;
    state.counters["stillPaintMs"] = stillMs / runs; // the same frame again, nothing changed (untimed)
    state.counters["selected"] = (double) roll.context().state.selection.notes.size();
}
BENCHMARK (editorMovesEveryBentNoteBySemitone)->Arg (20000)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (6);
} // namespace

namespace
{
/** Shift+wheel over the roll of a window showing `state.range (0)` bent notes (with
    `state.range (1)`, every one of them selected first by Ctrl+A): one wheel notch
    (the view travels along the timeline, away and back in turn), then the window's next tick and
    one full paint at 1920 x 1080, as a musician scrolling through a big sketch waits for each
    notch; the wheel's, the tick's and the paint's shares are given beside the total. */
void editorShiftWheelsAlongBentSketch (benchmark::State& state)
{
    BentSketchWindow window ((int) state.range (0));
    auto& bench = window.bench;
    auto& roll = bench.views().roll;
    if (state.range (1) != 0)
        window.selectEveryNote();
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
    }
    bool away = false;
    double wheelMs = 0, tickMs = 0, paintMs = 0;
    const auto scrollBefore = roll.context().state.view.scrollX;
    for (auto _ : state)
    {
        away = ! away;
        auto start = std::chrono::steady_clock::now();
        bench.input().wheel (over, 0.0f, away ? -0.5f : 0.5f, juce::ModifierKeys::shiftModifier);
        wheelMs += bulkEditMsSince (start);
        start = std::chrono::steady_clock::now();
        bench.tick();
        tickMs += bulkEditMsSince (start);
        start = std::chrono::steady_clock::now();
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        paintMs += bulkEditMsSince (start);
        if (away && roll.context().state.view.scrollX == scrollBefore)
        {
            state.SkipWithError ("Shift+wheel did not move the view");
            break;
        }
    }
    const auto runs = (double) state.iterations();
    state.counters["wheelMs"] = wheelMs / runs;
    state.counters["tickMs"] = tickMs / runs;
    state.counters["paintMs"] = paintMs / runs;
}
BENCHMARK (editorShiftWheelsAlongBentSketch)->Args ({ 200000, 0 })->Args ({ 200000, 1 })->Unit (benchmark::kMillisecond)->Iterations (6);
} // namespace

namespace
{
/** Ctrl+A, then Ctrl+K over a window showing `state.range (0)` bent notes: from the key until the
    Chop dialog is up with its first preview ("openMs"), then its Save and the window's next tick
    ("saveMs"), as a musician chopping a whole sketch waits for each. */
void editorChopsEveryBentNoteThroughItsDialog (benchmark::State& state)
{
    BentSketchWindow window ((int) state.range (0));
    auto& bench = window.bench;
    auto& roll = bench.views().roll;
    window.selectEveryNote();
    double openMs = 0, saveMs = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        bench.input().pressKey (juce::KeyPress ('k', juce::ModifierKeys::ctrlModifier, 0), &roll);
        bench.tick();
        openMs += bulkEditMsSince (start);
        auto* dialog = glimmerkey::pianoroll::chopSession::openDialog (roll.editSessions());
        if (dialog == nullptr || ! dialog->onSave)
        {
            state.SkipWithError ("Ctrl+K did not open the Chop dialog");
            break;
        }
        start = std::chrono::steady_clock::now();
        dialog->onSave();
        bench.tick();
        saveMs += bulkEditMsSince (start);
    }
    const auto runs = (double) state.iterations();
    state.counters["openMs"] = openMs / runs;
    state.counters["saveMs"] = saveMs / runs;
}
BENCHMARK (editorChopsEveryBentNoteThroughItsDialog)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (1);
} // namespace

namespace
{
/** File > Save Sketch As over a window showing `state.range (0)` bent notes (the chooser answers
    at once with a new file), then File > Save Sketch to the file it bound: each from the command
    until it returns ("saveAsMs", "saveMs"), all on the message thread. */
void editorSavesBentSketch (benchmark::State& state)
{
    BentSketchWindow window ((int) state.range (0));
    auto& bench = window.bench;
    auto& sketches = bench.parts().files.sketches;
    double saveAsMs = 0, saveMs = 0;
    int run = 0;
    for (auto _ : state)
    {
        const auto file = bench.folder().getChildFile ("saved" + juce::String (++run) + ".gk");
        bench.choosers().answer = file;
        auto start = std::chrono::steady_clock::now();
        sketches.saveSketchAs();
        saveAsMs += bulkEditMsSince (start);
        start = std::chrono::steady_clock::now();
        sketches.saveSketch();
        saveMs += bulkEditMsSince (start);
        if (! file.existsAsFile())
        {
            state.SkipWithError ("Save Sketch As wrote no file");
            break;
        }
        state.PauseTiming();
        file.deleteFile();
        bench.tick (2);
        state.ResumeTiming();
    }
    const auto runs = (double) state.iterations();
    state.counters["saveAsMs"] = saveAsMs / runs;
    state.counters["saveMs"] = saveMs / runs;
}
BENCHMARK (editorSavesBentSketch)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace
