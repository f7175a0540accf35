// What the message thread spends on a big sketch outside any edit of its own: one note-strike
// step of a playing window (as it is, and right after an edit added a note), and the end of a big
// paste's job (its result taken in, then let go of), at 20,000 and 200,000 notes.
#include "RollInputBench.h"

#include "model/sequence/LateRelease.h"
#include "pianoroll/core/NoteTimeIndex.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/keys/AddedCopiesJob.h"
#include "pianoroll/strikes/NoteStrikes.h"
#include "support/HeldJobs.h"

#include <vector>

namespace
{
using glimmerkey::benchinput::RollInputScene;
namespace pr = glimmerkey::pianoroll;

/** One strike step at `playhead`, 33 ms after the last, as the roll's timer runs it. */
void strikeStep (RollInputScene& scene, pr::NoteStrikeState& strikes, double playhead, double now)
{
    const auto& c = scene.context();
    const pr::NoteStrikeInputs in { true, true, playhead, now, c.model.copiedVersion() };
    auto& byTime = c.registries.folderStates.get<pr::NoteTimeIndex>();
    benchmark::DoNotOptimize (updateNoteStrikes (strikes, c.model.notes(), byTime, in, c.surface.geometry()));
}

/** Range 1: before each step a note is added at the sketch's end (or taken away again), so every
    step finds the notes' ids moved. */
void BM_NoteStrikeStepPlaying (benchmark::State& state)
{
    RollInputScene scene ((int) state.range (0));
    const bool edits = state.range (1) != 0;
    const auto& c = scene.context();
    pr::NoteStrikeState strikes;
    double playhead = scene.targetBeat, now = 1000.0;
    strikeStep (scene, strikes, playhead, now);
    int added = -1;
    for (auto _ : state)
    {
        if (edits)
        {
            state.PauseTiming();
            if (added < 0)
            {
                glimmerkey::model::NoteData n;
                n.startBeat = state.range (0) * 0.25 + 4.0;
                added = scene.sequence.addNote (n);
            }
            else
            {
                scene.sequence.removeNote (added);
                added = -1;
            }
            c.model.syncNotes();
            state.ResumeTiming();
        }
        // Over a loop of 64 beats in the middle of the sketch, as a playing window goes round it.
        playhead = playhead + 0.05 < scene.targetBeat + 64.0 ? playhead + 0.05 : scene.targetBeat;
        now += 33.0;
        strikeStep (scene, strikes, playhead, now);
    }
}
BENCHMARK (BM_NoteStrikeStepPlaying)
    ->Args ({ 20000, 0 })
    ->Args ({ 200000, 0 })
    ->Args ({ 20000, 1 })
    ->Args ({ 200000, 1 })
    ->Unit (benchmark::kMicrosecond);

/** A paste of every note of the sketch over itself: the job runs aside (not timed), then its end
    on this thread is timed, the copies taken in and the job's result let go of; the paste is
    undone between iterations (not timed). Range 1: a second paste passed the first by while it
    ran, and the ends of both are timed (the first one's whole new note list is let go of). */
void BM_BigPasteJobEnd (benchmark::State& state)
{
    RollInputScene scene ((int) state.range (0));
    glimmerkey::test::HeldJobs jobs;
    jobs.holding = true;
    pr::RollServices services;
    services.jobs = &jobs;
    scene.roll->linkServices (services);
    const auto& c = scene.context();
    const auto copies = scene.sequence.copyNotes();
    for (auto _ : state)
    {
        state.PauseTiming();
        pr::addedCopiesJob::start (c, "Pasting notes", "Paste", copies, {});
        if (state.range (1) != 0)
        {
            jobs.runJobs(); // the first one has made its list when the second one starts
            pr::addedCopiesJob::start (c, "Pasting notes", "Paste", copies, {});
        }
        jobs.runJobs();
        state.ResumeTiming();
        jobs.deliver();
        state.PauseTiming();
        if (scene.sequence.copyNotes().size() != 2 * copies.size())
            state.SkipWithError ("the paste should add every copy");
        scene.sequence.undo();
        c.model.syncNotes();
        glimmerkey::model::LateRelease::shared().drain();
        scene.sequence.releaseRetiredNotes();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_BigPasteJobEnd)
    ->Args ({ 20000, 0 })
    ->Args ({ 100000, 0 })
    ->Args ({ 20000, 1 })
    ->Args ({ 100000, 1 })
    ->Iterations (4)
    ->Unit (benchmark::kMillisecond);
} // namespace
