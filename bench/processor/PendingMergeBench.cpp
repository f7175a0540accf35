// What the heard merge of an open generator dialog's notes costs the window's timer after an edit
// of the sketch under it: a transpose of every note (Ctrl+Up over the selection of all) and an
// edit of a few notes, at 200,000 bent notes; and a whole step of the same edits with the dialog
// previewing and closed, for what the preview adds to it.
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
using glimmerkey::model::NoteData;
using glimmerkey::model::NoteSequence;

constexpr int mergedSketchNotes = 200000;

/** The processor over the sketch, with the dialog's notes merged when `previewing`, and the ids
    of `edited` notes spread over the sketch, as a selection of a few notes would be. */
struct SketchUnderPreview
{
    GlimmerkeyAudioProcessor processor;
    std::vector<int> chosen;

    SketchUnderPreview (std::size_t edited, bool previewing)
    {
        auto& main = processor.getMainSequence();
        {
            NoteSequence::NoteList notes;
            notes.reserve ((std::size_t) mergedSketchNotes);
            for (int i = 0; i < mergedSketchNotes; ++i)
                notes.push_back (glimmerkey::benchsupport::bentNote (i));
            main.setNotesWithNewIds (notes);
        }
        if (previewing)
        {
            NoteSequence::NoteList pending;
            for (int i = 0; i < 16; ++i)
                pending.push_back (glimmerkey::benchsupport::bentNote (i));
            processor.setPendingNotes (pending);
        }
        std::vector<int> ids;
        for (const auto& note : main.copyNotes())
            ids.push_back (note.id);
        const std::size_t step = std::max<std::size_t> (1, ids.size() / edited);
        for (std::size_t i = 0; i < ids.size() && chosen.size() < edited; i += step)
            chosen.push_back (ids[i]);
    }

    void edit()
    {
        processor.getMainSequence().rewriteNotes (chosen, [] (std::size_t, NoteData& note) { note.noteNumber ^= 1; });
    }
};

/** The timer's follow of the merge alone, after an edit. */
void pendingMergeFollowsAnEdit (benchmark::State& state)
{
    SketchUnderPreview sketch ((std::size_t) state.range (0), true);
    int64_t peak = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        sketch.edit();
        sketch.processor.getMainSequence().shareNoteCells(); // the roll looks at the edit before the timer's next tick
        state.ResumeTiming();
        glimmerkey::testsupport::HeapHighWater heap;
        sketch.processor.refreshPendingMerge();
        peak = std::max (peak, heap.peakBytes());
    }
    state.counters["editedNotes"] = (double) sketch.chosen.size();
    state.counters["heapPeakMB"] = (double) peak / (1024.0 * 1024.0);
    sketch.processor.clearPendingNotes();
}

/** One step of the edit as a drag makes it, with the dialog previewing (1) or closed (0): the
    sketch's edit and publish, the roll's look at it and the timer's follow of the merge. */
void sketchEditStep (benchmark::State& state)
{
    const bool previewing = state.range (1) != 0;
    SketchUnderPreview sketch ((std::size_t) state.range (0), previewing);
    auto& main = sketch.processor.getMainSequence();
    int64_t peak = 0;
    for (auto _ : state)
    {
        glimmerkey::testsupport::HeapHighWater heap;
        sketch.edit();
        main.shareNoteCells();
        sketch.processor.refreshPendingMerge();
        peak = std::max (peak, heap.peakBytes());
        state.PauseTiming();
        main.releaseRetiredNotes(); // as the roll's timer does between steps
        state.ResumeTiming();
    }
    state.counters["editedNotes"] = (double) sketch.chosen.size();
    state.counters["heapPeakMB"] = (double) peak / (1024.0 * 1024.0);
    sketch.processor.clearPendingNotes();
}
} // namespace

// A fixed count: each iteration's untimed edit of the sketch costs far more than the timed follow,
// which would otherwise be repeated until the follow alone has run for the minimum time.
BENCHMARK (pendingMergeFollowsAnEdit)->Arg (200000)->Arg (8)->Iterations (20)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (sketchEditStep)
    ->ArgNames ({ "edited", "previewing" })
    ->Args ({ 200000, 1 })
    ->Args ({ 200000, 0 })
    ->Args ({ 8, 1 })
    ->Args ({ 8, 0 })
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();
