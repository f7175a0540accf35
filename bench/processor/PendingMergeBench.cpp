// What the heard merge of an open generator dialog's notes costs the window's timer after an edit
// of the sketch under it: a transpose of every note (Ctrl+Up over the selection of all) and an
// edit of a few notes, at 200,000 bent notes.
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

constexpr int sketchNotes = 200000;

void pendingMergeFollowsAnEdit (benchmark::State& state)
{
    const auto edited = (std::size_t) state.range (0);
    GlimmerkeyAudioProcessor processor;
    auto& main = processor.getMainSequence();
    {
        NoteSequence::NoteList notes;
        notes.reserve ((std::size_t) sketchNotes);
        for (int i = 0; i < sketchNotes; ++i)
            notes.push_back (glimmerkey::benchsupport::bentNote (i));
        main.setNotesWithNewIds (notes);
    }
    NoteSequence::NoteList pending;
    for (int i = 0; i < 16; ++i)
        pending.push_back (glimmerkey::benchsupport::bentNote (i));
    processor.setPendingNotes (pending);

    std::vector<int> ids;
    for (const auto& note : main.copyNotes())
        ids.push_back (note.id);
    // Spread over the sketch, as a selection of a few notes would be.
    std::vector<int> chosen;
    const std::size_t step = std::max<std::size_t> (1, ids.size() / edited);
    for (std::size_t i = 0; i < ids.size() && chosen.size() < edited; i += step)
        chosen.push_back (ids[i]);

    int64_t peak = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        main.rewriteNotes (chosen, [] (std::size_t, NoteData& note) { note.noteNumber ^= 1; });
        main.shareNoteCells(); // the roll looks at the edit before the timer's next tick
        state.ResumeTiming();
        glimmerkey::testsupport::HeapHighWater heap;
        processor.refreshPendingMerge();
        peak = std::max (peak, heap.peakBytes());
    }
    state.counters["editedNotes"] = (double) chosen.size();
    state.counters["heapPeakMB"] = (double) peak / (1024.0 * 1024.0);
    processor.clearPendingNotes();
}
} // namespace

BENCHMARK (pendingMergeFollowsAnEdit)->Arg (200000)->Arg (8)->Unit (benchmark::kMillisecond)->UseRealTime();
