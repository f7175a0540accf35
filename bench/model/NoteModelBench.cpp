#include "model/CurveEvaluation.h"
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace glimmerkey::model;

namespace
{
NoteData sketchedNote (int index, int pitchPoints, int expressionPoints)
{
    NoteData n;
    n.noteNumber = 40 + index % 48;
    n.startBeat = index * 0.25;
    n.lengthBeats = 1.0;
    for (int i = 0; i < pitchPoints; ++i)
    {
        PitchPoint p;
        p.time = pitchPoints > 1 ? (double) i / (pitchPoints - 1) : 0.0;
        p.pitch = std::sin (i * 0.3);
        n.pitchPoints.push_back (p);
    }
    for (int i = 0; i < expressionPoints; ++i)
    {
        AutomationPoint a;
        a.time = expressionPoints > 1 ? (double) i / (expressionPoints - 1) : 0.0;
        a.value = 0.5 + 0.4 * std::sin (i * 0.1);
        n.pressurePoints.push_back (a);
        n.slidePoints.push_back (a);
        n.panPoints.push_back (a);
    }
    return n;
}

/** A sequence of `count` notes: 8 pitch points and default expression curves, or recorded curves. */
void fill (NoteSequence& seq, int count, int pitchPoints, int expressionPoints)
{
    NoteSequence::NoteList notes;
    notes.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        auto n = sketchedNote (i, pitchPoints, expressionPoints);
        n.id = i + 1;
        n.fillDefaultExpressionCurves();
        notes.push_back (std::move (n));
    }
    seq.replaceAllNotes (notes);
}

void configure (benchmark::internal::Benchmark* b)
{
    b->Args ({ 1000, 8, 0 })->Args ({ 5000, 8, 0 })->Args ({ 20000, 8, 0 })->Args ({ 500, 2000, 2000 });
    b->ArgNames ({ "notes", "pitchPts", "exprPts" })->Unit (benchmark::kMillisecond);
}
} // namespace

/** One drag step: a single-note edit and the publication it triggers. */
static void BM_PublishNotesAfterEdit (benchmark::State& state)
{
    NoteSequence seq;
    fill (seq, (int) state.range (0), (int) state.range (1), (int) state.range (2));
    int velocity = 1;
    for (auto _ : state)
    {
        seq.setNoteVelocity (1, velocity);
        velocity = velocity % 127 + 1;
    }
}
BENCHMARK (BM_PublishNotesAfterEdit)->Apply (configure);

/** One step of a move drag: the note's start changes, so the published start order changes too. */
static void BM_PublishNotesAfterMove (benchmark::State& state)
{
    NoteSequence seq;
    fill (seq, (int) state.range (0), (int) state.range (1), (int) state.range (2));
    const int count = (int) state.range (0);
    int step = 0;
    for (auto _ : state)
    {
        // Sweeps the first note across the whole sketch and back.
        const double start = (step % count) * 0.25;
        seq.moveNote (1, 60, start);
        step += 7;
    }
}
BENCHMARK (BM_PublishNotesAfterMove)->Apply (configure);

/** One step of a move drag as the window makes it: inside the gesture's transaction, the note moves
    and the step is published; the undo step is recorded once, when the gesture ends. */
static void BM_DragStepInTransaction (benchmark::State& state)
{
    NoteSequence seq;
    fill (seq, (int) state.range (0), (int) state.range (1), (int) state.range (2));
    const int count = (int) state.range (0);
    EditTransaction drag (seq);
    int step = 0;
    for (auto _ : state)
    {
        seq.moveNote (1, 60, (step % count) * 0.25);
        drag.publishStep();
        step += 7;
    }
}
BENCHMARK (BM_DragStepInTransaction)->Apply (configure);

/** The undo step a drag pushes before it edits (shares the published list). */
static void BM_PushUndoState (benchmark::State& state)
{
    NoteSequence seq;
    fill (seq, (int) state.range (0), (int) state.range (1), (int) state.range (2));
    for (auto _ : state)
        seq.pushUndoState();
    state.counters["undoSteps"] = seq.undoDepth();
}
BENCHMARK (BM_PushUndoState)->Apply (configure);

/** Undo step taken inside an open batch, where the notes must be copied. */
static void BM_PushUndoStateInBatch (benchmark::State& state)
{
    NoteSequence seq;
    fill (seq, (int) state.range (0), (int) state.range (1), (int) state.range (2));
    NoteSequence::BatchScope batch (seq);
    seq.setNoteVelocity (1, 3);
    for (auto _ : state)
        seq.pushUndoState();
}
BENCHMARK (BM_PushUndoStateInBatch)->Apply (configure);

/** Undo memory: 100 edit-and-push steps, reported as the resident growth estimate per step. */
static void BM_UndoHistoryOfEdits (benchmark::State& state)
{
    for (auto _ : state)
    {
        NoteSequence seq;
        fill (seq, (int) state.range (0), (int) state.range (1), (int) state.range (2));
        for (int i = 0; i < NoteSequence::maxUndoSteps; ++i)
        {
            seq.pushUndoState();
            seq.setNoteVelocity (1 + i, 50);
        }
        benchmark::DoNotOptimize (seq.undoDepth());
    }
}
BENCHMARK (BM_UndoHistoryOfEdits)->Args ({ 5000, 8, 0 })->Args ({ 20000, 8, 0 })->Unit (benchmark::kMillisecond)->Iterations (1);

namespace
{
std::vector<PitchPoint> recordedPitch (int count)
{
    std::vector<PitchPoint> points ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        points[(size_t) i].time = (double) i / (count - 1);
        points[(size_t) i].pitch = std::sin (i * 0.01) * 2.0;
        if (i % 3 == 0)
        {
            points[(size_t) i].handleOutX = 0.1 / count;
            points[(size_t) i].handleOutY = 0.05;
        }
    }
    return points;
}

std::vector<AutomationPoint> recordedExpression (int count)
{
    std::vector<AutomationPoint> points ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        points[(size_t) i].time = (double) i / (count - 1);
        points[(size_t) i].value = 0.5 + 0.4 * std::sin (i * 0.02);
    }
    return points;
}
} // namespace

/** The audio thread's worst block: 14 voices x 16 samples x (pitch + 3 expression curves) on
    4,096-point recorded curves. The budget is 1 % of a 512-sample block at 48 kHz (106.7 us). */
static void BM_CurveEvaluationWorstBlock (benchmark::State& state)
{
    const auto pitch = recordedPitch (4096);
    const auto expression = recordedExpression (4096);
    double phase = 0.0;
    for (auto _ : state)
    {
        double sum = 0.0;
        for (int voice = 0; voice < 14; ++voice)
        {
            for (int s = 0; s < 16; ++s)
            {
                const double x = std::fmod (phase + voice * 0.07 + s / 512.0, 1.0);
                sum += evaluatePitchCurve (pitch, x);
                sum += evaluateExpressionCurve (expression, x);
                sum += evaluateExpressionCurve (expression, 1.0 - x);
                sum += evaluateExpressionCurve (expression, x * 0.5);
            }
        }
        phase = std::fmod (phase + 0.013, 1.0);
        benchmark::DoNotOptimize (sum);
    }
    state.SetLabel ("budget 106.7 us per block");
}
BENCHMARK (BM_CurveEvaluationWorstBlock)->Unit (benchmark::kMicrosecond);

/** The audio thread's snapshot acquire and release. */
static void BM_ReadSnapshotForAudio (benchmark::State& state)
{
    NoteSequence seq;
    fill (seq, 1000, 8, 0);
    NoteSnapshotReader reader;
    for (auto _ : state)
    {
        seq.readSnapshotForAudio (reader);
        benchmark::DoNotOptimize (reader.get()->findById (500));
        reader.release();
    }
}
BENCHMARK (BM_ReadSnapshotForAudio);
