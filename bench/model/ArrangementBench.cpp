#include "model/ArrangementFlattener.h"
#include "model/NoteSequence.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace glimmerkey::model;

namespace
{
/** 16 tracks x 64 clips over `patternCount` patterns of 200 notes; clips loop their pattern. */
void buildArrangement (Arrangement& arr, int clipLoop, double clipLength)
{
    arr.clear();
    constexpr int patternCount = 16;
    for (int p = 0; p < patternCount; ++p)
    {
        auto& pattern = arr.addPattern ({}, 16.0);
        NoteSequence::NoteList notes;
        for (int i = 0; i < 200; ++i)
        {
            NoteData n;
            n.noteNumber = 40 + (i * 7) % 48;
            n.startBeat = (i % 64) * 0.25;
            n.lengthBeats = 0.25;
            n.pitchPoints = { {}, { 1.0, 0.5, 0, 0, 0, 0, false, false } };
            n.fillDefaultExpressionCurves();
            notes.push_back (n);
        }
        pattern.sequence()->setNotesWithNewIds (notes);
    }
    for (int t = 0; t < 16; ++t)
    {
        auto& track = arr.addTrack ({});
        for (int c = 0; c < 64; ++c)
        {
            auto* clip = arr.addClip (track, 1 + (t + c) % patternCount, c * clipLength, clipLength);
            clip->loop = clipLoop;
        }
    }
}
} // namespace

constexpr double clipLengths[] = { 16.0, 4.0, 1.0 };

// Playlist playback re-flattens on every pattern edit while it is on; the goal is 5 ms or less
// for up to 20k output notes. Arg 0: one pass per clip (16 beats, 204,800 notes - capped);
// arg 1: 4-beat clips that cut each pattern short (about 51k notes before the cap);
// arg 2: 1-beat clips (about 16k notes). The first flattens (timed below) are left out: this is
// the re-flatten into a target that already holds the arrangement's notes and whose published
// snapshots (they take turns) have been filled once.
static void BM_FlattenArrangement (benchmark::State& state)
{
    Arrangement arr;
    buildArrangement (arr, 0, clipLengths[state.range (0)]);
    ArrangementIdMap ids;
    NoteSequence target;
    int written = 0;
    for (int warmUp = 0; warmUp < 2; ++warmUp)
        written = flattenArrangement (ids, arr, target, false);
    for (auto _ : state)
        written = flattenArrangement (ids, arr, target, false);
    state.counters["notes"] = written;
}
BENCHMARK (BM_FlattenArrangement)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// The first flatten: an empty target and id map (switching playlist playback on, an export).
static void BM_FlattenArrangementFirstTime (benchmark::State& state)
{
    Arrangement arr;
    buildArrangement (arr, 0, clipLengths[state.range (0)]);
    int written = 0;
    for (auto _ : state)
    {
        auto ids = std::make_unique<ArrangementIdMap>();
        auto target = std::make_unique<NoteSequence>();
        written = flattenArrangement (*ids, arr, *target, false);
        state.PauseTiming();
        target.reset();
        ids.reset();
        state.ResumeTiming();
    }
    state.counters["notes"] = written;
}
BENCHMARK (BM_FlattenArrangementFirstTime)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// 512 passes of a short looped clip: the pass cap and the id map under load.
static void BM_FlattenLoopedClips (benchmark::State& state)
{
    Arrangement arr;
    arr.reset (4.0);
    auto& pattern = *arr.patterns()[0];
    NoteSequence::NoteList notes;
    for (int i = 0; i < 32; ++i)
    {
        NoteData n;
        n.startBeat = i * 0.125;
        n.lengthBeats = 0.125;
        notes.push_back (n);
    }
    pattern.sequence()->setNotesWithNewIds (notes);
    auto* clip = arr.addClip (arr.tracks()[0], pattern.id, 0.0, 4.0 * 600);
    clip->loop = 0;

    ArrangementIdMap ids;
    NoteSequence target;
    int written = 0;
    for (int warmUp = 0; warmUp < 2; ++warmUp)
        written = flattenArrangement (ids, arr, target, false);
    for (auto _ : state)
        written = flattenArrangement (ids, arr, target, false);
    state.counters["notes"] = written;
}
BENCHMARK (BM_FlattenLoopedClips)->Unit (benchmark::kMillisecond);
