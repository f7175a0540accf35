// What an edit of every note of a big bent sketch holds at its peak: the window over 200,000 bent
// notes, Ctrl+A, then one after another a Shift press on a selected note in the whole-sketch view
// with a drag that the view makes less than a pixel (there the press lands on the note's start
// grip, so it is a click beside the note: a new note, every selected note's timing put back),
// Ctrl+Z; the view zoomed in on a note, a copy drag of that one note (a click on its body, then a
// Shift press there dragged two beats), Ctrl+Z, and of the whole selection (Ctrl+A first),
// Ctrl+Z, the view zoomed back out; then Ctrl+A again, Ctrl+Right, Q, Right, Shift+Up, K (no chop
// was saved, so it opens the chop generator on every selected note: a quick chop of them all into
// 4 would pass the note limit), Ctrl+Z and Ctrl+Y, Escape (the chop dialog cancelled), and with
// no quantize saved Q (the quantize dialog opened on every selected note) and Escape, each
// followed by the window's next two timer ticks. Per step: the most bytes the program's operator new had handed out at once during it
// above those before it (PeakMB), and those it still holds after it (HeldMB); beside them the
// resident high-water mark above the resident size before (RssPeakMB: the kernel's mark, reset
// before each step; freed memory the heap kept is reused unseen). A machine with a few gigabytes
// for the app has room for only a few whole copies of such a sketch at once. The bytes are
// weighed by the tests' counting operator new (support/AllocationCounter).
#include "editor/bench/EditorBench.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/tidy/TidyState.h"
#include "support/AllocationCounter.h"
#include "support/BentSketch.h"
#include "support/ProcessStatus.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <string>


namespace
{

/** Lets the kernel's resident high-water mark start again from the resident size now. */
void memoryPeakResetHighWater()
{
    std::ofstream ("/proc/self/clear_refs") << "5";
}

double memoryPeakHeapMb()
{
    const auto info = mallinfo2();
    return (double) (info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

/** Every note of a 200,000-note bent sketch selected, each edit measured once. */
void editorEditMemoryPeakOverEveryBentNote (benchmark::State& state)
{
    glimmerkey::test::EditorBench::Options options;
    options.width = 1920;
    options.height = 1080;
    options.restoredState = glimmerkey::benchsupport::bentSketch ((int) state.range (0));
    glimmerkey::test::EditorBench bench (options);
    bench.answerFirstRun();
    bench.tick (2);
    auto& roll = bench.views().roll;
    const auto press = [&] (const juce::KeyPress& key) { bench.input().pressKey (key, &roll); };
    press (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0));
    bench.tick (2);
    auto& tidy = roll.context().registries.folderStates.get<glimmerkey::pianoroll::TidyState>();
    tidy.lastQuantize = {};
    tidy.hasLastQuantize = true;

    const auto g = roll.context().surface.geometry();
    const auto grid = g.noteGridArea().reduced (40.0f);
    juce::Point<int> body;
    bool found = false;
    for (const auto& n : roll.context().model.notes())
    {
        const juce::Point<float> at { g.beatToX (n.startBeat + n.lengthBeats * 0.5), g.pitchToY (n.noteNumber) + g.rowHeight() * 0.5f };
        if (grid.contains (at))
        {
            body = bench.editor().getLocalPoint (&roll, at.roundToInt());
            found = true;
            break;
        }
    }
    if (! found)
    {
        state.SkipWithError ("no note in view");
        return;
    }
    const auto copyDrag = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    const auto beat = juce::roundToInt (g.pixelsPerBeat());
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    const auto zoom = [&] (int notches) {
        for (int i = 0; i < std::abs (notches); ++i)
        {
            bench.input().wheel (over, 0.0f, notches > 0 ? 0.5f : -0.5f, juce::ModifierKeys::ctrlModifier);
            bench.tick();
        }
    };
    /** The window's point over the body of a note wide enough to grab there, in the zoomed view. */
    const auto noteBodyInView = [&]() -> std::optional<juce::Point<int>> {
        const auto& context = roll.context();
        const auto zoomed = context.surface.geometry();
        const auto area = zoomed.noteGridArea().reduced (40.0f);
        for (const auto& n : context.model.notes())
        {
            const float x = zoomed.beatToX (n.startBeat + n.lengthBeats * 0.5);
            if (zoomed.beatToX (n.startBeat + n.lengthBeats) - zoomed.beatToX (n.startBeat) < 30.0f || x < area.getX() || x > area.getRight())
                continue;
            for (float y = area.getY(); y < area.getBottom(); y += 2.0f)
                if (glimmerkey::pianoroll::hits::noteIdAt (context, x, y) == n.id)
                    return bench.editor().getLocalPoint (&roll, juce::Point<float> (x, y).roundToInt());
        }
        return std::nullopt;
    };

    const auto measure = [&] (const std::string& name, const std::function<void()>& act) {
        constexpr double mb = 1024.0 * 1024.0;
        const auto rssBefore = glimmerkey::testsupport::processStatusMb ("VmRSS");
        memoryPeakResetHighWater();
        const glimmerkey::testsupport::HeapHighWater weighed;
        act();
        bench.tick (2);
        state.counters[name + "RssPeakMB"] = glimmerkey::testsupport::processStatusMb ("VmHWM") - rssBefore;
        state.counters[name + "PeakMB"] = (double) weighed.peakBytes() / mb;
        state.counters[name + "HeldMB"] = (double) weighed.heldBytes() / mb;
    };
    for (auto _ : state)
    {
        state.counters["heapMB"] = memoryPeakHeapMb();
        const auto notesBefore = roll.context().model.model()->noteCount();
        measure ("shiftClickEdge", [&] {
            bench.input().mouseDown (body, copyDrag);
            for (int i = 1; i <= 4; ++i)
                bench.input().mouseDrag (body + juce::Point<int> (beat * i, 0), copyDrag);
            bench.input().mouseUp (body + juce::Point<int> (beat * 4, 0), juce::ModifierKeys::shiftModifier);
        });
        state.counters["shiftClickMade"] = (double) (roll.context().model.model()->noteCount() - notesBefore);
        press (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
        bench.tick (2);

        // In until a bent note is wide enough to grab by its body.
        int zoomNotches = 0;
        for (; zoomNotches < 100 && roll.context().surface.geometry().pixelsPerBeat() < 100.0f; ++zoomNotches)
            zoom (1);
        const auto grab = noteBodyInView();
        if (! grab)
        {
            state.SkipWithError ("no note body in the zoomed view");
            return;
        }
        const int twoBeats = juce::roundToInt (2.0f * roll.context().surface.geometry().pixelsPerBeat());
        const auto shiftDragFrom = [&] (juce::Point<int> at) {
            bench.input().mouseDown (at, copyDrag);
            for (int i = 1; i <= 4; ++i)
                bench.input().mouseDrag (at + juce::Point<int> (twoBeats * i / 4, 0), copyDrag);
            bench.input().mouseUp (at + juce::Point<int> (twoBeats, 0), juce::ModifierKeys::shiftModifier);
        };
        bench.input().click (*grab);
        bench.tick (2);
        const auto beforeCopy = roll.context().model.model()->noteCount();
        measure ("copyOneDrag", [&] { shiftDragFrom (*grab); });
        state.counters["copiedOne"] = (double) (roll.context().model.model()->noteCount() - beforeCopy);
        press (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
        bench.tick (2);
        press (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0));
        bench.tick (2);
        measure ("copyAllDrag", [&] { shiftDragFrom (*grab); });
        state.counters["copiedAll"] = (double) (roll.context().model.model()->noteCount() - beforeCopy);
        press (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
        bench.tick (2);
        zoom (-zoomNotches);
        measure ("selectAll", [&] { press (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0)); });
        measure ("ctrlRight", [&] { press (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::ctrlModifier, 0)); });
        measure ("q", [&] { press (juce::KeyPress ('q', {}, 0)); });
        measure ("right", [&] { press (juce::KeyPress (juce::KeyPress::rightKey, {}, 0)); });
        measure ("shiftUp", [&] { press (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0)); });
        const auto beforeChop = roll.context().model.model()->noteCount();
        measure ("k", [&] { press (juce::KeyPress ('k', {}, 0)); });
        state.counters["notesMadeByK"] = (double) (roll.context().model.model()->noteCount() - beforeChop);
        measure ("undo", [&] { press (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)); });
        measure ("redo", [&] { press (juce::KeyPress ('y', juce::ModifierKeys::ctrlModifier, 0)); });
        const auto escape = juce::KeyPress (juce::KeyPress::escapeKey, {}, 0);
        const auto openDialogs = [&] { return (double) roll.editSessions().openCount(); };
        state.counters["dialogsOpenAfterK"] = openDialogs();
        measure ("kCancel", [&] { press (escape); });
        state.counters["dialogsOpenAfterKCancel"] = openDialogs();
        tidy.hasLastQuantize = false;
        measure ("qDialog", [&] { press (juce::KeyPress ('q', {}, 0)); });
        state.counters["dialogsOpenAfterQDialog"] = openDialogs();
        measure ("qDialogCancel", [&] { press (escape); });
        state.counters["dialogsOpenAfterQDialogCancel"] = openDialogs();
        state.counters["vmPeakMB"] = glimmerkey::testsupport::processStatusMb ("VmPeak");
    }
}
BENCHMARK (editorEditMemoryPeakOverEveryBentNote)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (1);
} // namespace
