// What the heard merge of an open generator dialog's notes costs the window's timer after an edit
// of the sketch under it: a transpose of every note (Ctrl+Up over the selection of all) and an
// edit of a few notes, at 200,000 bent notes; and a whole step of the same edits with the dialog
// previewing and closed, for what the preview adds to it. And what a new preview costs over that
// sketch: the dialog's first (its opening) and a later one (a key typed in its equation field).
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

/** The dialog's notes, a little different at each `typed` (an equation edited key by key). */
NoteSequence::NoteList dialogNotes (int typed)
{
    constexpr int count = 1000;
    NoteSequence::NoteList notes;
    notes.reserve ((std::size_t) count);
    for (int i = 0; i < count; ++i)
    {
        auto note = glimmerkey::benchsupport::bentNote (i + typed);
        note.startBeat = 4.0 + i * 0.25;
        notes.push_back (std::move (note));
    }
    return notes;
}

/** A preview of 1,000 pending notes over the 200,000 bent notes: the first one, as the dialog
    opens (0: the merge was closed before, as after an earlier dialog), or a later one with the
    dialog open (1: a key typed in its equation field). */
void newPreviewOverTheSketch (benchmark::State& state)
{
    const bool later = state.range (0) != 0;
    SketchUnderPreview sketch (1, false);
    sketch.processor.getMainSequence().shareNoteCells(); // as the roll looks at the sketch
    const NoteSequence::NoteList previews[2] { dialogNotes (0), dialogNotes (1) };
    if (later)
        sketch.processor.setPendingNotes (previews[1]);
    int64_t peak = 0, allocations = 0;
    int turn = 0;
    for (auto _ : state)
    {
        if (! later)
        {
            state.PauseTiming();
            sketch.processor.clearPendingNotes(); // the dialog closed
            state.ResumeTiming();
        }
        glimmerkey::testsupport::HeapHighWater heap;
        glimmerkey::testsupport::AllocationCounter counted;
        sketch.processor.setPendingNotes (previews[turn]);
        allocations = std::max (allocations, counted.count());
        peak = std::max (peak, heap.peakBytes());
        turn ^= 1;
    }
    state.counters["allocations"] = (double) allocations;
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
BENCHMARK (newPreviewOverTheSketch)
    ->ArgNames ({ "later" })
    ->Arg (0)
    ->Arg (1)
    ->Iterations (10)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();
