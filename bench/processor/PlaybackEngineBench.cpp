/*
 * Measures how long the engine takes to render one block while about 14 richly automated notes
 * sound. A generated sketch is published and wrapped in a note set, one untimed render starts the
 * voices, and the timed loop then renders adjoining blocks, each beginning at the beat where the
 * last one ended. The position returns to the start before the sketch runs out, so the voice load
 * stays level.
 */
#include "processor/engine/EngineTraceLog.h"
#include "processor/engine/PlaybackEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

using namespace glimmerkey;
using namespace glimmerkey::processor;

namespace
{
constexpr int sounding = 14;
constexpr double spacing = 0.25; // beats between note starts

/** Notes starting every quarter beat, each long enough that 14 always overlap; every note has a
    32-point pitch curve, edited expression curves and an expression LFO. */
std::vector<model::NoteData> makeSketch (int count)
{
    std::vector<model::NoteData> notes;
    notes.reserve ((std::size_t) count);
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.id = i + 1;
        // 7 and 60 share no factor, so 60 notes in a row get 60 different numbers (36 to 95) and
        // overlapping notes never share one.
        n.noteNumber = 36 + (i * 7) % 60;
        n.startBeat = i * spacing;
        // Note 0 ends at 3.49, just before note 14 starts at 3.5, so the count dips to 13 for 0.01
        // beats and never reaches 15.
        n.lengthBeats = sounding * spacing - 0.01;
        for (int p = 0; p < 32; ++p)
        {
            model::PitchPoint point;
            point.time = p / 31.0;
            point.pitch = 2.0 * std::sin (p * 0.7 + i);
            point.handleOutX = p % 3 == 0 ? 0.01 : 0.0;
            n.pitchPoints.push_back (point);
        }
        for (auto* curve : { &n.pressurePoints, &n.slidePoints, &n.panPoints })
            for (int p = 0; p < 8; ++p)
            {
                model::AutomationPoint point;
                point.time = p / 7.0;
                point.value = 0.5 + 0.4 * std::sin (p + i);
                curve->push_back (point);
            }
        n.pressureEdited = n.slideEdited = n.panEdited = true;
        model::ExpressionLfo lfo;
        lfo.type = 1;
        lfo.startTime = 0.25;
        lfo.endTime = 0.75;
        for (int p = 0; p < 32; ++p)
        {
            model::AutomationPoint point;
            // Runs from 0.25 to 0.25 + 31 / 62 = 0.75, matching the LFO's start and end.
            point.time = 0.25 + p / 62.0;
            point.value = 0.5 + 0.45 * std::sin (p * 0.9);
            lfo.generatedPoints.push_back (point);
        }
        n.expressionLfos.push_back (std::move (lfo));
        notes.push_back (std::move (n));
    }
    return notes;
}

void BM_PlaybackEngineRender (benchmark::State& state)
{
    const int noteCount = (int) state.range (0);
    const int blockSize = (int) state.range (1);
    const double sampleRate = (double) state.range (2);
    const double blockBeats = blockSize / sampleRate * 2.0; // 120 BPM

    const auto notes = makeSketch (noteCount);
    const auto published = model::PublishedNoteList::referencing (notes);
    const SnapshotNoteSet set (published);

    EngineTraceLog quietLog;
    PlaybackEngine engine (&quietLog);
    juce::MidiBuffer midi;
    // Reserved before timing, and clear() keeps the storage, so blocks within this size never grow
    // the buffer in the loop.
    midi.ensureSize (1 << 20);

    // Beat 3.5 is the first at which 14 notes sound: notes 1 to 14, note 0 having just ended.
    const double first = sounding * spacing;
    // A block starting later would run past the last note's quarter beat, where no new notes start
    // and the voices thin out.
    const double last = noteCount * spacing - blockBeats;
    double beat = first;
    engine.render (midi, set, beat, beat + blockBeats, blockSize, true); // settle: voices chased
    beat += blockBeats;

    for (auto _ : state)
    {
        midi.clear();
        engine.render (midi, set, beat, beat + blockBeats, blockSize, true);
        benchmark::DoNotOptimize (midi.data.getRawDataPointer());
        beat += blockBeats;
        if (beat >= last)
        {
            // Loop back outside the measurement: a jump costs a chase over the snapshot.
            state.PauseTiming();
            beat = first;
            midi.clear();
            engine.render (midi, set, beat, beat + blockBeats, blockSize, true);
            // The next timed block must start where this untimed one ended, or it would measure
            // another jump.
            beat += blockBeats;
            state.ResumeTiming();
        }
    }

    // A note may end one block before the next one starts, so 13 is fine too.
    if (engine.activeVoiceCount() < sounding - 1)
        state.SkipWithError ("the sketch should keep 14 voices busy");
    // Percent of the block's real-time budget spent rendering it.
    state.counters["rt_pct"] = benchmark::Counter ((double) state.iterations() * (blockSize / sampleRate) / 100.0,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (BM_PlaybackEngineRender)
    ->ArgNames ({ "notes", "block", "rate" })
    ->ArgsProduct ({ { 100, 2000, 20000 }, { 32, 128, 512, 2048 }, { 48000, 96000 } })
    ->Unit (benchmark::kMicrosecond);
