// Q (quantize again with the last settings), Ctrl+C and Ctrl+V (the copy pasted over the sketch)
// over every note of a big bent sketch in the whole window, each followed by the window's next
// two timer ticks and one full paint at 1920 x 1080. Q runs over the sketch in time order and over one whose notes are stored out of
// time order (as pastes and duplicates leave it), where the quantizer has to sort them first.
#include "WindowBenchSteps.h"

#include "editor/bench/EditorBench.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/tidy/TidyState.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/BentSketch.h"
#include "support/HeldJobs.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <chrono>
#include <functional>

namespace
{
/** `count` bent notes; stored out of time order when `shuffled` (a fixed stride walk). */
juce::MemoryBlock quantizeCopySketch (int count, bool shuffled)
{
    if (! shuffled)
        return glimmerkey::benchsupport::bentSketch (count);
    glimmerkey::model::NoteSequence::NoteList notes;
    notes.reserve ((size_t) count);
    const long stride = 7919; // prime, so the walk visits every note once
    for (long i = 0; i < count; ++i)
        notes.push_back (glimmerkey::benchsupport::bentNote ((int) ((i * stride) % count)));
    return glimmerkey::benchsupport::sketchFileOf (notes);
}

/** The window over the sketch with every note selected. */
struct QuantizeCopyWindow
{
    QuantizeCopyWindow (int notes, bool shuffled) : bench (glimmerkey::benchsupport::wholeWindowOn (quantizeCopySketch (notes, shuffled)))
    {
        glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    }

    PianoRollEditor& roll() { return bench.views().roll; }

    void press (const juce::KeyPress& key) { bench.input().pressKey (key, &roll()); }

    void timeStep (const std::function<void()>& act, double& actMs, double& ticksMs, double& paintMs)
    {
        glimmerkey::benchsupport::timeStepTicksAndPaint (bench, image, act, actMs, ticksMs, paintMs);
    }

    glimmerkey::test::EditorBench bench;
    juce::Image image { juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType() };
};

void setQuantizeCopyCounters (benchmark::State& state, double keyMs, double ticksMs, double paintMs)
{
    const auto runs = (double) state.iterations();
    state.counters["keyMs"] = keyMs / runs;
    state.counters["ticksMs"] = ticksMs / runs;
    state.counters["paintMs"] = paintMs / runs;
}

/** Q over every note with the quantizer's default settings remembered from an earlier dialog
    (range 1: the sketch stored out of time order); Ctrl+Z between runs, untimed. */
void editorQuantizesEveryBentNoteAgain (benchmark::State& state)
{
    QuantizeCopyWindow window ((int) state.range (0), state.range (1) != 0);
    auto& tidy = window.roll().context().registries.folderStates.get<glimmerkey::pianoroll::TidyState>();
    tidy.lastQuantize = {};
    tidy.hasLastQuantize = true;
    double keyMs = 0, ticksMs = 0, paintMs = 0;
    for (auto _ : state)
    {
        window.timeStep ([&] { window.press (juce::KeyPress ('q', {}, 0)); }, keyMs, ticksMs, paintMs);
        state.PauseTiming();
        state.counters["selected"] = (double) window.roll().context().state.selection.notes.size();
        window.press (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
        window.bench.tick (2);
        state.ResumeTiming();
    }
    setQuantizeCopyCounters (state, keyMs, ticksMs, paintMs);
}
BENCHMARK (editorQuantizesEveryBentNoteAgain)->Args ({ 200000, 0 })->Args ({ 200000, 1 })->Unit (benchmark::kMillisecond)->Iterations (3);

/** Ctrl+C over every note. */
void editorCopiesEveryBentNote (benchmark::State& state)
{
    QuantizeCopyWindow window ((int) state.range (0), false);
    double keyMs = 0, ticksMs = 0, paintMs = 0;
    for (auto _ : state)
        window.timeStep ([&] { window.press (juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0)); }, keyMs, ticksMs, paintMs);
    setQuantizeCopyCounters (state, keyMs, ticksMs, paintMs);
}
BENCHMARK (editorCopiesEveryBentNote)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (3);

/** Ctrl+C over every note, then Ctrl+V: the whole sketch pasted over itself, as a musician
    doubling a sketch does; with the window's jobs held, those the paste started are run as the
    job thread would ("jobMs") and their completions handed back ("doneMs"), so "keyMs" and
    "ticksMs" are the message thread's share. Ctrl+Z between runs, untimed. */
void editorPastesEveryBentNoteOverItself (benchmark::State& state)
{
    glimmerkey::test::HeldJobs jobs;
    auto options = glimmerkey::benchsupport::wholeWindowOn (glimmerkey::benchsupport::bentSketch ((int) state.range (0)));
    options.jobs = &jobs;
    glimmerkey::test::EditorBench bench (options);
    glimmerkey::benchsupport::openWithEveryNoteSelected (bench);
    auto& roll = bench.views().roll;
    auto& sequence = bench.processor().getMainSequence();
    const auto before = sequence.noteCount();
    bench.input().pressKey (juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0), &roll);
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    jobs.holding = true;
    double keyMs = 0, ticksMs = 0, paintMs = 0, jobMs = 0, doneMs = 0;
    for (auto _ : state)
    {
        glimmerkey::benchsupport::timeStepTicksAndPaint (
            bench, image, [&] { bench.input().pressKey (juce::KeyPress ('v', juce::ModifierKeys::ctrlModifier, 0), &roll); }, keyMs, ticksMs,
            paintMs);
        while (! jobs.held.empty())
        {
            auto start = std::chrono::steady_clock::now();
            jobs.runJobs();
            jobMs += glimmerkey::benchsupport::msSince (start);
            start = std::chrono::steady_clock::now();
            jobs.deliver();
            doneMs += glimmerkey::benchsupport::msSince (start);
        }
        state.PauseTiming();
        state.counters["notesAfter"] = (double) sequence.noteCount();
        bench.tick (2);
        bench.input().pressKey (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0), &roll);
        bench.tick (2);
        if (sequence.noteCount() != before)
        {
            state.SkipWithError ("Ctrl+Z did not take the paste back");
            break;
        }
        state.ResumeTiming();
    }
    setQuantizeCopyCounters (state, keyMs, ticksMs, paintMs);
    const auto runs = (double) state.iterations();
    state.counters["jobMs"] = jobMs / runs;
    state.counters["doneMs"] = doneMs / runs;
}
BENCHMARK (editorPastesEveryBentNoteOverItself)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace
