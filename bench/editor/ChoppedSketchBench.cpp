// A big sketch the quick chop has grown, as a musician chopping every note waits for each step:
// `state.range (1)` bent notes (with `state.range (2)` 1, the same notes without their curves; with
// 2, every sixteenth of them 100 beats long), Ctrl+A (with `state.range (3)`, only that many notes
// from the sketch's start kept selected), then K (the remembered chop: four parts with a gap)
// `state.range (0)` times over the selected parts. Then, each with the window's next tick and one
// full paint at 1920 x 1080: the paint right after the key, the paint again with nothing changed,
// Left (every part a grid step earlier), a wheel notch down the pitches, and the view zoomed out
// over the whole sketch by Ctrl+wheel. Every step's milliseconds are a counter; the run is one
// iteration, as each K changes the sketch for the next.
#include "WindowBenchSteps.h"

#include "editor/bench/EditorBench.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/chopgen/ChopGeneratorState.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <chrono>

namespace
{
/** The bytes of a sketch of `count` bent notes: with `flat`, without their curves; with `someLong`,
    every sixteenth of them 100 beats long (as a stretch leaves them). */
juce::MemoryBlock choppedSketchSource (int count, bool flat, bool someLong)
{
    if (! flat && ! someLong)
        return glimmerkey::benchsupport::bentSketch (count);
    glimmerkey::model::NoteSequence::NoteList notes;
    notes.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        auto note = glimmerkey::benchsupport::bentNote (i);
        if (flat)
            note.pitchPoints.clear();
        if (someLong && i % 16 == 0)
            note.lengthBeats = 100.0;
        notes.push_back (note);
    }
    return glimmerkey::benchsupport::sketchFileOf (notes);
}

void editorPaintsChoppedBentSketch (benchmark::State& state)
{
    glimmerkey::test::EditorBench bench (glimmerkey::benchsupport::wholeWindowOn (choppedSketchSource ((int) state.range (1), state.range (2) == 1, state.range (2) == 2)));
    bench.answerFirstRun();
    bench.tick (2);
    auto& roll = bench.views().roll;
    // A chop saved from the Chop dialog earlier in the session: the quick chop repeats it.
    auto& generator = roll.context().registries.folderStates.get<glimmerkey::pianoroll::ChopGeneratorState>();
    // With `state.range (0)` 0 no chop was saved yet: K opens the Chop dialog on the selection,
    // whose preview shows every selected note chopped.
    generator.last = {};
    generator.hasLastChop = state.range (0) > 0;
    bench.input().pressKey (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0), &roll);
    bench.tick (2);
    // The first `state.range (3)` notes of the sketch, as a rubber band over its opening leaves
    // them selected (the chopped parts must stay within what can play).
    if (state.range (3) > 0)
    {
        auto& selection = roll.context().state.selection;
        selection.clear();
        const double until = glimmerkey::benchsupport::bentNote ((int) state.range (3)).startBeat;
        for (const auto& note : roll.context().model.notes())
            if (note.startBeat < until)
                selection.notes.insert (note.id);
        bench.tick (2);
    }
    const auto over = bench.editor().getLocalArea (&roll, roll.getLocalBounds()).getCentre();
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
    }
    const auto paint = [&] {
        const auto start = std::chrono::steady_clock::now();
        juce::Graphics g (image);
        bench.editor().paintEntireComponent (g, true);
        return glimmerkey::benchsupport::msSince (start);
    };
    const auto step = [&] (const std::function<void()>& input) {
        const auto start = std::chrono::steady_clock::now();
        input();
        bench.tick (2);
        return glimmerkey::benchsupport::msSince (start);
    };
    for (auto _ : state)
    {
        if (state.range (0) == 0)
        {
            state.counters["dialogMs"] = step ([&] { bench.input().pressKey (juce::KeyPress ('k', 0, 0), &roll); });
            state.counters["dialogPaintMs"] = paint();
        }
        for (int k = 0; k < (int) state.range (0); ++k)
        {
            const auto before = roll.context().state.selection.notes.size();
            state.counters["k" + std::to_string (k + 1) + "Ms"]
                = step ([&] { bench.input().pressKey (juce::KeyPress ('k', 0, 0), &roll); });
            state.counters["k" + std::to_string (k + 1) + "PaintMs"] = paint();
            if (roll.context().state.selection.notes.size() <= before)
            {
                state.SkipWithError ("K chopped nothing");
                return;
            }
        }
        state.counters["stillPaintMs"] = paint();
        glimmerkey::benchsupport::keepFrame (image, "chopped-sketch-" + juce::String (state.range (2)) + "-default");
        state.counters["leftMs"]
            = step ([&] { bench.input().pressKey (juce::KeyPress (juce::KeyPress::leftKey, 0, 0), &roll); });
        state.counters["leftPaintMs"] = paint();
        state.counters["wheelMs"] = step ([&] { bench.input().wheel (over, 0.0f, -0.5f, {}); });
        state.counters["wheelPaintMs"] = paint();
        double zoomMs = 0;
        for (int i = 0; i < 6; ++i)
            zoomMs += step ([&] { bench.input().wheel (over, 0.0f, -0.5f, juce::ModifierKeys::ctrlModifier); });
        state.counters["zoomOutMs"] = zoomMs;
        state.counters["wholePaintMs"] = paint();
        glimmerkey::benchsupport::keepFrame (image, "chopped-sketch-" + juce::String (state.range (2)) + "-whole");
    }
    state.counters["notes"] = (double) roll.context().state.selection.notes.size();
    state.counters["beatsInView"] = roll.context().state.view.contentBeats / roll.context().state.view.zoomX;
}
BENCHMARK (editorPaintsChoppedBentSketch)
    ->Args ({ 0, 200000, 0, 0 })
    ->Args ({ 1, 200000, 0, 100000 })
    ->Args ({ 2, 200000, 0, 20000 })
    ->Args ({ 1, 200000, 1, 100000 })
    ->Args ({ 2, 200000, 1, 20000 })
    ->Args ({ 1, 200000, 2, 100000 })
    ->Args ({ 1, 20000, 0, 0 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);
} // namespace
