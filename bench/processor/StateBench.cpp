// Saving and restoring the whole plug-in state with many notes that carry curves.
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/state/SketchFileProblem.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
/** A recorded, edited note: a bent pitch curve, three expression curves and a pitch LFO. */
glimmerkey::model::NoteData curvedNote (int i)
{
    glimmerkey::model::NoteData n;
    n.noteNumber = 48 + i % 36;
    n.startBeat = i * 0.25;
    n.lengthBeats = 0.5 + (i % 7) * 0.125;
    n.velocity = 60 + i % 60;
    for (int k = 0; k < 8; ++k)
        n.pitchPoints.push_back ({ k / 7.0, std::sin (i + k) * 2.0, -0.02, 0.0, 0.02, 0.0, false, false });
    for (int kind = 0; kind < 3; ++kind)
        for (int k = 0; k < 6; ++k)
            n.expressionCurve (kind).push_back ({ k / 5.0, 0.5 + 0.4 * std::sin (i * 0.1 + k), 0, 0, 0, 0, false });
    glimmerkey::model::PitchLfo lfo;
    lfo.startTime = 0.25;
    lfo.endTime = 0.75;
    lfo.shapePoints = { {}, { 0.5, 1.0, 0, 0, 0, 0, false, false } };
    n.pitchLfos.push_back (lfo);
    return n;
}

void fill (GlimmerkeyAudioProcessor& processor, int count)
{
    glimmerkey::model::NoteSequence::NoteList notes;
    notes.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
        notes.push_back (curvedNote (i));
    processor.getMainSequence().setNotesWithNewIds (notes);
}

/** A note's velocity changes between two saves, outside the timing (the host saves after edits). */
void changeOneNoteUntimed (GlimmerkeyAudioProcessor& processor, benchmark::State& state)
{
    state.PauseTiming();
    processor.getMainSequence().setNoteVelocity (1, 1 + (int) (state.iterations() % 120));
    state.ResumeTiming();
}

/** getStateInformation of a sketch whose notes changed since the last save (the fingerprint is
    made again: the host's usual case after an edit). */
void BM_GetStateInformation (benchmark::State& state)
{
    GlimmerkeyAudioProcessor processor;
    fill (processor, (int) state.range (0));
    juce::MemoryBlock block;
    for (auto _ : state)
    {
        changeOneNoteUntimed (processor, state);
        processor.getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }
    state.counters["bytes"] = (double) block.getSize();
    state.SetComplexityN (state.range (0));
}
BENCHMARK (BM_GetStateInformation)->Arg (1000)->Arg (5000)->Arg (20000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);

/** getStateInformation of an unchanged sketch: the cached fingerprint is reused. */
void BM_GetStateInformationUnchanged (benchmark::State& state)
{
    GlimmerkeyAudioProcessor processor;
    fill (processor, (int) state.range (0));
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    for (auto _ : state)
    {
        processor.getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }
    state.SetComplexityN (state.range (0));
}
BENCHMARK (BM_GetStateInformationUnchanged)->Arg (1000)->Arg (5000)->Arg (20000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);

/** getStateInformation after a note change into a new block each time, as the plug-in wrappers
    call it: the block grows from nothing, and its memory is new to the process (its page faults
    are part of the cost). */
void BM_GetStateInformationIntoNewBlock (benchmark::State& state)
{
    GlimmerkeyAudioProcessor processor;
    fill (processor, (int) state.range (0));
    for (auto _ : state)
    {
        changeOneNoteUntimed (processor, state);
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }
    state.SetComplexityN (state.range (0));
}
BENCHMARK (BM_GetStateInformationIntoNewBlock)->Arg (1000)->Arg (5000)->Arg (20000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);

/** setStateInformation of a whole sketch (about 1.6 kB of text per note): the main notes are read
    straight from the state's text, the rest of the document goes through the library's parser. */
void BM_SetStateInformation (benchmark::State& state)
{
    juce::MemoryBlock block;
    {
        GlimmerkeyAudioProcessor source;
        fill (source, (int) state.range (0));
        source.getStateInformation (block);
    }
    GlimmerkeyAudioProcessor processor;
    for (auto _ : state)
        processor.setStateInformation (block.getData(), (int) block.getSize());
    state.counters["bytes"] = (double) block.getSize();
    state.SetComplexityN (state.range (0));
}
BENCHMARK (BM_SetStateInformation)->Arg (1000)->Arg (5000)->Arg (20000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);

/** A host's save and reload of a sketch whose notes changed: getStateInformation into a new block,
    then setStateInformation of that block into a second processor (what a project save followed
    by a reopen, or a duplicated track, asks of the plug-in). */
void BM_StateSaveAndRestore (benchmark::State& state)
{
    GlimmerkeyAudioProcessor processor, restored;
    fill (processor, (int) state.range (0));
    for (auto _ : state)
    {
        changeOneNoteUntimed (processor, state);
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        restored.setStateInformation (block.getData(), (int) block.getSize());
    }
    state.SetComplexityN (state.range (0));
}
BENCHMARK (BM_StateSaveAndRestore)->Arg (20000)->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
using glimmerkey::benchsupport::bentSketch;

/** Open Sketch, "Everything", of a sketch of `state.range (0)` bent notes over one as big (the
    notes replaced), then over it a sketch of three notes: what the window's open does once the
    file is read. */
void BM_OpenAndReplaceBentSketch (benchmark::State& state)
{
    const auto big = bentSketch ((int) state.range (0));
    const auto small = bentSketch (3);
    GlimmerkeyAudioProcessor processor;
    processor.applySketchState (big.getData(), (int) big.getSize(), true, true, false, false);
    for (auto _ : state)
    {
        processor.getMainSequence().pushUndoState();
        processor.applySketchState (big.getData(), (int) big.getSize(), true, true, false, false);
        processor.getMainSequence().pushUndoState();
        processor.applySketchState (small.getData(), (int) small.getSize(), true, true, false, false);
        state.PauseTiming();
        if (processor.getMainSequence().noteCount() != 3)
            state.SkipWithError ("the small sketch did not replace the big one");
        processor.applySketchState (big.getData(), (int) big.getSize(), true, true, false, false);
        processor.getMainSequence().clearHistory();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_OpenAndReplaceBentSketch)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (5);

/** Open Sketch's check of a file of `state.range (0)` bent notes before it asks what to take from
    it (the file refused when damaged, nothing of the open sketch changed). */
void BM_SketchFileCheck (benchmark::State& state)
{
    const auto sketch = bentSketch ((int) state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (glimmerkey::processor::state::sketchFileProblem (sketch.getData(), sketch.getSize()));
}
BENCHMARK (BM_SketchFileCheck)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (5);
} // namespace
