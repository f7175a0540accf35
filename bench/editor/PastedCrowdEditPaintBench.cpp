// The window's frame after an edit of a sketch pasted over itself: `state.range (2)` bent notes
// (200,000 as the soak's sketch, or 100,000 for a sketch of 200,000 in all) and a copy of each on
// top of it (a Ctrl+V of the whole sketch at its start, as a musician's random hands
// left the stand-alone app), every note selected, the view showing `state.range (0)` beats from
// the sketch's start. Each run is one edit, the window's next two ticks and one full paint at
// 1920 x 1080, with the edit's, the ticks' and the paint's shares: `state.range (1)` picks the
// edit — 0 one note moved a semitone (up and back in turn), 1 Right (the whole selection one grid
// step later, then Left), 2 one step of a drag of the whole selection by a note's body (right and
// back in turn), 3 a Shift+wheel step over the roll (the view a little later, then back: no note
// changes, but the notes at its edges do), 4 nothing (the frame at rest: a hover, the playhead).
// The window's jobs run on a pool of two threads, as the app's do. The sketch of 200,000 is also
// shown at rest and zoomed in on a tenth of it (a frame's cost per note: half a million notes
// would not fit a benchmark's memory).
#include "WindowBenchSteps.h"

#include "editor/bench/EditorBench.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "platform/ThreadPoolJobRegistry.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace
{
juce::MemoryBlock sketchPastedOverItself (int originals)
{
    return glimmerkey::benchsupport::sketchFileOf (glimmerkey::benchsupport::bentNotesPastedOverThemselves (originals));
}

void editorPaintsPastedCrowdAfterEdit (benchmark::State& state)
{
    // The stacked-copy search goes on in a job as in the app: the frame's figures are the message
    // thread's share.
    glimmerkey::platform::ThreadPoolJobRegistry pool (2); // outlives the window, as the services do
    auto options = glimmerkey::benchsupport::wholeWindowOn (sketchPastedOverItself ((int) state.range (2)));
    options.jobs = &pool;
    glimmerkey::test::EditorBench bench (options);
    glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    auto& roll = bench.views().roll;
    glimmerkey::benchsupport::showBeatsFromStart (bench, (double) state.range (0), roll.zoomX);
    const auto& notes = roll.context().model.notes();
    if (roll.context().state.selection.notes.size() < notes.size())
    {
        state.SkipWithError ("Ctrl+A did not select every note");
        return;
    }
    const int edited = notes[notes.size() / 2].id;
    const auto grab = glimmerkey::benchsupport::pointOverANoteBesideTheMiddle (bench, 1);
    const int kind = (int) state.range (1);
    if (kind == 2)
    {
        if (! grab)
        {
            state.SkipWithError ("no note under the roll's middle to grab");
            return;
        }
        bench.input().mouseDown (*grab);
        bench.input().mouseDrag (*grab + juce::Point<int> { 2, 0 });
        bench.tick (2);
    }
    // The middle of the roll's grid, where a hand on the wheel would be.
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    bench.render();

    auto& sequence = bench.processor().getMainSequence();
    const juce::KeyPress right (juce::KeyPress::rightKey, 0, 0), left (juce::KeyPress::leftKey, 0, 0);
    bool away = false;
    double actMs = 0, ticksMs = 0, paintMs = 0;
    for (auto _ : state)
    {
        away = ! away;
        glimmerkey::benchsupport::timeStepTicksAndPaint (
            bench, image,
            [&] {
                if (kind == 0)
                {
                    const auto note = sequence.findNote (edited);
                    sequence.moveNote (edited, note->noteNumber + (away ? 1 : -1), note->startBeat);
                }
                else if (kind == 1)
                    bench.input().pressKey (away ? right : left, &roll);
                else if (kind == 2)
                    bench.input().mouseDrag (*grab + juce::Point<int> { away ? 40 : 2, 0 });
                else if (kind == 3)
                    bench.input().wheel (over, 0.0f, away ? -0.5f : 0.5f, juce::ModifierKeys::shiftModifier);
                else
                    roll.repaint();
            },
            actMs, ticksMs, paintMs);
    }
    if (kind == 2)
        bench.input().mouseUp (*grab);
    const auto runs = (double) state.iterations();
    state.counters["actMs"] = actMs / runs;
    state.counters["ticksMs"] = ticksMs / runs;
    state.counters["paintMs"] = paintMs / runs;
    state.counters["notes"] = (double) notes.size();
    glimmerkey::benchsupport::keepFrame (image, "pasted-crowd-edit-" + juce::String (state.range (2)) + "-" + juce::String (kind));
}
// Each sketch's whole length in view (its notes start an eighth of a beat apart).
BENCHMARK (editorPaintsPastedCrowdAfterEdit)
    ->Args ({ 12500, 0, 100000 })
    ->Args ({ 12500, 1, 100000 })
    ->Args ({ 12500, 2, 100000 })
    ->Args ({ 12500, 3, 100000 })
    ->Args ({ 25000, 0, 200000 })
    ->Args ({ 25000, 1, 200000 })
    ->Args ({ 25000, 2, 200000 })
    ->Args ({ 25000, 3, 200000 })
    ->Args ({ 12500, 4, 100000 })
    ->Args ({ 1250, 1, 100000 })
    ->Args ({ 1250, 4, 100000 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (4);
} // namespace
