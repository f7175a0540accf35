/*
 * Times the quantize, groove, pitch simplify, arpeggio and curve reduction engines on synthetic
 * input that is built before each timed loop. One helper makes notes with a voice-like pitch curve
 * for the quantize and simplify runs, another the groove settings shared by both groove runs.
 * Sizes and modes that vary arrive through state.range (0) from the registrations. Results pass
 * through DoNotOptimize so that the compiler cannot drop the work.
 */
#include "engines/ArpeggioGenerator.h"
#include "engines/GrooveEngine.h"
#include "engines/PitchCurveSimplification.h"
#include "engines/QuantizeEngine.h"
#include "engines/CurvePointReduction.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace glimmerkey;

namespace
{
model::NoteData voiceNote (double start, int points)
{
    model::NoteData note;
    note.startBeat = start;
    note.lengthBeats = 0.9;
    for (int i = 0; i < points; ++i)
    {
        // Needs at least two points, since the divisor is points - 1. The first point then sits at
        // 0 and the last exactly at 1.
        const double t = (double) i / (points - 1);
        // The curve starts 1.5 below the note and rises in a straight line over the first tenth: t
        // = 0.05 gives -0.75, and from 0.1 on it is 0. The sine below adds a small wobble whose
        // phase depends on the start, so notes differ from each other.
        const double scoop = t < 0.1 ? -1.5 * (1.0 - t / 0.1) : 0.0;
        note.pitchPoints.push_back ({ t, scoop + 0.05 * std::sin (t * 60.0 + start), 0, 0, 0, 0, false, false });
    }
    return note;
}

engines::GrooveSettings swing()
{
    engines::GrooveSettings g;
    g.enabled = true;
    g.swing = 1.0f;
    g.tighten = 0.5f;
    return g;
}
} // namespace

// Preview step of the quantize dialog over a voice-recorded selection: goal < 30 ms.
static void BM_QuantizeNotes (benchmark::State& state)
{
    std::vector<model::NoteData> notes;
    // Starts lie about 0.52 beats apart with up to 0.03 of jitter, and each note lasts 0.9, so it
    // overlaps the next one but not the one after.
    for (int i = 0; i < 2000; ++i)
        notes.push_back (voiceNote (i * 0.52 + 0.03 * std::sin (i), (int) state.range (0)));
    const engines::QuantizeSettings settings;
    engines::QuantizeResult result;
    for (auto _ : state)
    {
        state.PauseTiming(); // the roll hands over the copy it keeps for the dialog
        auto copy = notes;
        // Clearing the old result here keeps freeing its notes out of the measured time.
        result = {};
        state.ResumeTiming();
        result = engines::quantizeNotes (std::move (copy), settings, 120.0, 1);
        benchmark::DoNotOptimize (result.notes.data());
    }
}
// With 2000 notes these are 100,000 and 1,000,000 pitch points in all.
BENCHMARK (BM_QuantizeNotes)->Arg (50)->Arg (500)->Unit (benchmark::kMillisecond);

// The roll maps every grid line and snapped position through the groove.
static void BM_ApplyGroove (benchmark::State& state)
{
    const auto groove = swing();
    double beat = 0.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (engines::applyGroove (beat, groove));
        // Moving on a little each time gives every call a new beat rather than one repeated input.
        beat += 0.013;
    }
}
BENCHMARK (BM_ApplyGroove);

static void BM_RemoveGroove (benchmark::State& state)
{
    const auto groove = swing();
    double beat = 0.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (engines::removeGroove (beat, groove));
        beat += 0.013;
    }
}
BENCHMARK (BM_RemoveGroove);

static void BM_SimplifyPitchCurveOneNote (benchmark::State& state)
{
    auto note = voiceNote (0.0, 5000);
    // Only the length changes; the 5000 points keep their positions from 0 to 1.
    note.lengthBeats = 8.0;
    engines::PitchSimplifySettings settings;
    settings.mode = (int) state.range (0);
    for (auto _ : state)
        benchmark::DoNotOptimize (engines::simplifyPitchCurve (note, settings));
}
BENCHMARK (BM_SimplifyPitchCurveOneNote)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

static void BM_SimplifyPitchCurveSelection (benchmark::State& state)
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < 200; ++i)
        notes.push_back (voiceNote (i, 300));
    const engines::PitchSimplifySettings settings;
    for (auto _ : state)
        for (const auto& note : notes)
            benchmark::DoNotOptimize (engines::simplifyPitchCurve (note, settings));
}
BENCHMARK (BM_SimplifyPitchCurveSelection)->Unit (benchmark::kMillisecond);

// Quick arpeggiate of a dense selection at the fastest rate.
static void BM_Arpeggiate (benchmark::State& state)
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < 200; ++i)
    {
        model::NoteData n;
        n.noteNumber = 48 + i % 24;
        // The integer division puts eight notes on each start: 0 to 7 at beat 0, 8 to 15 at beat
        // 20, up to beat 480. As each lasts 24 beats, a group still sounds for 4 beats into the
        // next.
        n.startBeat = (i / 8) * 20.0;
        n.lengthBeats = 24.0;
        notes.push_back (n);
    }
    engines::ArpSettings settings;
    settings.rateBeats = 1.0 / 16.0;
    settings.tuplet = 2;
    settings.octaves = 2;
    for (auto _ : state)
        benchmark::DoNotOptimize (engines::arpeggiate (notes, settings));
}
BENCHMARK (BM_Arpeggiate)->Unit (benchmark::kMillisecond);

// Every slider move of the expression simplify session, on a long recorded controller take.
static void BM_ReduceCurvePoints (benchmark::State& state)
{
    std::vector<model::AutomationPoint> curve;
    for (int i = 0; i < 20000; ++i)
    {
        const double t = i / 19999.0;
        // A slow wave carries a fine ripple of about 18 points per cycle, so neighbouring points
        // rarely line up. The sum stays between 0.09 and 0.91.
        curve.push_back ({ t, 0.5 + 0.4 * std::sin (t * 20.0) + 0.01 * std::sin (t * 7000.0), 0, 0, 0, 0, false });
    }
    for (auto _ : state)
        benchmark::DoNotOptimize (engines::reduceCurvePoints (curve, 64));
}
BENCHMARK (BM_ReduceCurvePoints)->Unit (benchmark::kMillisecond);
