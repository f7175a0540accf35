#include "model/CurveEvaluation.h"
#include "voice/takes/LFODetect.h"
#include "voice/takes/LfoRenderer.h"
#include "voice/takes/TakeChain.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace glimmerkey;

namespace
{
/** A sung take: approach scoop, a held note with vibrato, a glide, a second hold; pressure follows. */
model::NoteData recordedTake (int points, double lengthBeats)
{
    model::NoteData note;
    note.lengthBeats = lengthBeats;
    note.rawTake = true;
    for (int i = 0; i < points; ++i)
    {
        const double t = (double) i / (points - 1);
        const double beat = t * lengthBeats;
        double pitch = t < 0.02 ? -1.0 + t / 0.02 : 0.0;
        if (t > 0.15 && t < 0.55)
            pitch += 0.4 * std::sin (2.0 * M_PI * 5.5 * beat * 0.5);
        if (t > 0.6)
            pitch += t < 0.65 ? (t - 0.6) / 0.05 * 2.0 : 2.0;
        pitch += 0.01 * std::sin (beat * 97.0);
        note.pitchPoints.push_back ({ t, pitch, 0, 0, 0, 0, false, false });
        note.pressurePoints.push_back ({ t, 0.6 + 0.3 * std::sin (beat * 1.3), 0, 0, 0, 0, false });
        note.slidePoints.push_back ({ t, 0.5 + 0.1 * std::sin (beat * 0.7), 0, 0, 0, 0, false });
    }
    return note;
}

model::PitchLfo lfoOf (double cycles, std::vector<model::PitchPoint> shape)
{
    model::PitchLfo lfo;
    lfo.startTime = 0.05;
    lfo.endTime = 0.95;
    lfo.cycles = cycles;
    lfo.depth = 0.5;
    lfo.shapePoints = std::move (shape);
    lfo.depthPoints = { { 0, 0.3, 0, 0, 0, 0, false, false }, { 1, 1, 0, 0, 0, 0, false, false } };
    return lfo;
}
} // namespace

// The LFO dialog renders synchronously up to 150 cycles: goal < 5 ms.
static void BM_RenderLfo (benchmark::State& state)
{
    const auto lfo = lfoOf ((double) state.range (0), voice::LFODetect::sineShape());
    const std::vector<model::PitchPoint> base { { 0, 0, 0, 0, 0, 0, false, false }, { 1, 3, 0, 0, 0, 0, false, false } };
    for (auto _ : state)
        benchmark::DoNotOptimize (voice::renderLfoToPitchPoints (lfo, [&base] (double x) {
            return model::evaluatePitchCurve (base, x);
        }));
}
BENCHMARK (BM_RenderLfo)->Arg (150)->Arg (1000)->Unit (benchmark::kMillisecond);

// A speed envelope and an end-anchored phase: the densest phase table and the handle limit.
static void BM_RenderLfoWithSpeedEnvelope (benchmark::State& state)
{
    auto lfo = lfoOf ((double) state.range (0), voice::LFODetect::sineShape());
    lfo.syncMode = 1;
    lfo.speedPoints = { { 0, 0.5, 0, 0, 0, 0, false, false }, { 0.5, 2, 0, 0, 0, 0, false, false },
                        { 1, 1, 0, 0, 0, 0, false, false } };
    for (auto _ : state)
        benchmark::DoNotOptimize (voice::renderLfoToPitchPoints (lfo));
}
BENCHMARK (BM_RenderLfoWithSpeedEnvelope)->Arg (150)->Arg (1000)->Unit (benchmark::kMillisecond);

// A 30-second note (60 beats at 120 BPM) with 30,000 recorded points.
static void BM_LfoDetectLongNote (benchmark::State& state)
{
    const auto take = recordedTake (30000, 60.0);
    model::NoteData note;
    for (auto _ : state)
    {
        state.PauseTiming();
        note = take;
        state.ResumeTiming();
        benchmark::DoNotOptimize (voice::LFODetect::run (note, voice::LFODetect::Options::standard()));
    }
}
BENCHMARK (BM_LfoDetectLongNote)->Unit (benchmark::kMillisecond);

// One editor tick drains at most 48 recorded notes: goal 16 ms for 48 notes x 2,000 points.
static void BM_TakeChainOneTick (benchmark::State& state)
{
    std::vector<model::NoteData> takes;
    for (int i = 0; i < 48; ++i)
        takes.push_back (recordedTake (2000, 2.0 + 0.1 * i));
    voice::TakeChainSettings settings;
    std::vector<model::NoteData> notes;
    for (auto _ : state)
    {
        state.PauseTiming(); // the drain works on notes it already owns
        notes = takes;
        state.ResumeTiming();
        for (auto& note : notes)
            benchmark::DoNotOptimize (voice::processTake (note, settings));
    }
}
BENCHMARK (BM_TakeChainOneTick)->Unit (benchmark::kMillisecond);
