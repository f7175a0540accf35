// The window's first paint after Ctrl+V of a big selection of bent notes that play on output
// channels of their own, so every note, copied or not, carries a channel outline: a sketch of
// `state.range (0)` bent notes on channels 1..15, every one selected by Ctrl+A and copied by
// Ctrl+C, the view zoomed by `state.range (1)` Ctrl+wheel notches (0: the view the window opens
// with, half the sketch; negative: zoomed in, where each note is a few pixels wide and thousands
// of outlines are in view at once), then Ctrl+V, the window's next two ticks and one full paint
// at 1920 x 1080. The copies land where play starts: at the song start, stacked on the notes they
// were copied from, or (`state.range (2)`) half a note's spacing later, beside them. Ctrl+Z
// between runs, untimed.
#include "CrowdedRollFixture.h"

#include "editor/bench/EditorBench.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/PlayStart.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace
{
using glimmerkey::benchsupport::keepFrame;

/** `count` bent notes, note i on output channel 1 + i mod 15. */
juce::MemoryBlock channelSketch (int count)
{
    glimmerkey::model::NoteSequence::NoteList notes;
    notes.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        auto note = glimmerkey::benchsupport::bentNote (i);
        note.outputChannel = 1 + i % 15;
        notes.push_back (note);
    }
    return glimmerkey::benchsupport::sketchFileOf (notes);
}

void editorPaintsPasteOfChannelNotes (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (glimmerkey::benchsupport::wholeWindowOn (channelSketch ((int) state.range (0))));
    glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    auto& roll = bench.views().roll;
    const auto press = [&] (const juce::KeyPress& key) { bench.input().pressKey (key, &roll); };
    press (juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0));
    bench.tick (2);
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    for (int i = 0; i < std::abs ((int) state.range (1)); ++i)
    {
        bench.input().wheel (over, 0.0f, state.range (1) > 0 ? -0.5f : 0.5f, juce::ModifierKeys::ctrlModifier);
        bench.tick();
    }
    if (state.range (2) != 0)
        glimmerkey::pianoroll::setPlayStartBeat (roll.context().state, 0.0625);
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    double keyMs = 0, ticksMs = 0, paintMs = 0;
    for (auto _ : state)
    {
        glimmerkey::benchsupport::timeStepTicksAndPaint (
            bench, image, [&] { press (juce::KeyPress ('v', juce::ModifierKeys::ctrlModifier, 0)); }, keyMs, ticksMs, paintMs);
        state.PauseTiming();
        state.counters["notesAfterPaste"] = (double) roll.context().model.notes().size();
        press (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
        bench.tick (2);
        state.ResumeTiming();
    }
    const auto runs = (double) state.iterations();
    state.counters["keyMs"] = keyMs / runs;
    state.counters["ticksMs"] = ticksMs / runs;
    state.counters["paintMs"] = paintMs / runs;
    state.counters["beatsInView"] = roll.context().state.view.contentBeats / roll.context().state.view.zoomX;
    keepFrame (image, "channel-paste-" + juce::String (state.range (0)) + "-" + juce::String (state.range (1)) + "-"
                          + juce::String (state.range (2)));
}
BENCHMARK (editorPaintsPasteOfChannelNotes)
    ->ArgsProduct ({ { 100000, 200000 }, { 0, -16, -20, -24, -40 }, { 0, 1 } })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (2);
} // namespace
