// The roll's finder of stacked copies after an edit of a big sketch (a new model version, so the
// partners are looked for again): over a sketch a kept-sketch file gives (GK_STACKED_SKETCH, the
// state block the stand-alone app keeps beside its settings), and over built shapes a long
// session leaves: chopped bent notes under long notes that span many of them, and many identical
// copies stacked over the same place. The first run prints the shape of the loaded sketch.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/engines/BackgroundStackedDuplicates.h"
#include "pianoroll/engines/StackSearchWork.h"
#include "pianoroll/engines/StackedDuplicates.h"
#include "platform/JobRegistry.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/BentSketch.h"
#include "support/HeldAtStartNotes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <tuple>

namespace
{
namespace stackedbench
{
namespace model = glimmerkey::model;
namespace pianoroll = glimmerkey::pianoroll;

pianoroll::RollNotes rollNotesOf (const model::NoteSequence::NoteList& list)
{
    pianoroll::RollNotes::Cells cells;
    cells.reserve (list.size());
    for (const auto& n : list)
        cells.push_back (std::make_shared<const model::NoteData> (n));
    pianoroll::RollNotes notes;
    notes.assign (cells);
    return notes;
}

void printShape (const model::NoteSequence::NoteList& list)
{
    std::map<std::tuple<double, double, int>, int> places;
    double longest = 0.0;
    int longerThanFour = 0;
    for (const auto& n : list)
    {
        ++places[{ n.startBeat, n.lengthBeats, n.noteNumber }];
        longest = std::max (longest, n.lengthBeats);
        longerThanFour += n.lengthBeats > 4.0 ? 1 : 0;
    }
    int biggest = 0, stacked = 0;
    for (const auto& [place, count] : places)
    {
        biggest = std::max (biggest, count);
        stacked += count > 1 ? count : 0;
    }
    std::printf ("sketch: %zu notes, %zu places, %d notes share a place, biggest stack %d, longest %.2f beats, %d over 4 beats\n",
                 list.size(), places.size(), stacked, biggest, longest, longerThanFour);
}

/** The notes of the kept sketch named by GK_STACKED_SKETCH (none when unset or unreadable). */
const model::NoteSequence::NoteList& keptSketchNotes()
{
    static const model::NoteSequence::NoteList notes = [] {
        model::NoteSequence::NoteList out;
        const char* path = std::getenv ("GK_STACKED_SKETCH");
        if (path == nullptr)
            return out;
        juce::MemoryBlock block;
        if (! juce::File (path).loadFileAsData (block))
            return out;
        GlimmerkeyAudioProcessor reader;
        reader.setStateInformation (block.getData(), (int) block.getSize());
        reader.getMainSequence().copyNotes (out);
        printShape (out);
        return out;
    }();
    return notes;
}

/** Every run a new model version; with `viewBeats`, only the notes of that many beats in the
    sketch's middle are asked about (as the roll's paint asks), without, every note. */
void findAfterEdits (benchmark::State& st, const pianoroll::RollNotes& notes, double viewBeats = 0.0)
{
    double from = -std::numeric_limits<double>::infinity(), to = std::numeric_limits<double>::infinity();
    if (viewBeats > 0.0 && notes.size() > 0)
    {
        from = notes[notes.size() / 2].startBeat;
        to = from + viewBeats;
    }
    pianoroll::StackedDuplicates stacked;
    pianoroll::NoteIdSet selection;
    std::uint64_t version = 1;
    std::size_t steps = 0;
    for (auto _ : st)
    {
        // Another sketch in between, so the partners cannot be kept from the last run.
        stacked.refresh (pianoroll::RollNotes {}, ++version, selection, -1);
        pianoroll::StackSearchWork work;
        stacked.refresh (notes, ++version, selection, -1, from, to, work);
        steps = work.spent();
        benchmark::DoNotOptimize (stacked.duplicates().size());
    }
    // The search's work in the steps a frame's budget counts.
    st.counters["steps"] = (double) steps;
    st.counters["notes"] = (double) notes.size();
    st.counters["extra"] = (double) stacked.duplicates().size();
    st.counters["kept"] = (double) stacked.kept().size();
    st.counters["tests"] = (double) stacked.partnerTestsMade();
}

void BM_StackedFinderOverKeptSketch (benchmark::State& st)
{
    const auto& list = keptSketchNotes();
    if (list.empty())
    {
        st.SkipWithError ("GK_STACKED_SKETCH names no kept sketch");
        return;
    }
    findAfterEdits (st, rollNotesOf (list), (double) st.range (0));
}
BENCHMARK (BM_StackedFinderOverKeptSketch)->Arg (0)->Arg (32)->Unit (benchmark::kMillisecond)->Iterations (1);

/** `count` bent notes chopped in quarters, every `longEvery`-th of them left whole and stretched
    over `longBeats`, and the first `copies` notes stacked `stack` times over their own place. */
model::NoteSequence::NoteList builtShape (int count, int longEvery, double longBeats, int copies, int stack)
{
    model::NoteSequence::NoteList list;
    list.reserve ((size_t) count + (size_t) copies * (size_t) stack);
    int id = 1;
    for (int i = 0; (int) list.size() < count; ++i)
    {
        auto note = glimmerkey::benchsupport::bentNote (i);
        if (longEvery > 0 && i % longEvery == 0)
        {
            note.lengthBeats = longBeats;
            note.id = id++;
            list.push_back (note);
            continue;
        }
        const double quarter = note.lengthBeats / 4.0;
        for (int part = 0; part < 4; ++part)
        {
            auto piece = note;
            piece.startBeat = note.startBeat + part * quarter;
            piece.lengthBeats = quarter;
            piece.id = id++;
            list.push_back (piece);
        }
    }
    for (int c = 0; c < copies; ++c)
        for (int s = 0; s < stack; ++s)
        {
            auto copy = list[(size_t) c];
            copy.id = id++;
            list.push_back (copy);
        }
    return list;
}

void BM_StackedFinderUnderLongNotes (benchmark::State& st)
{
    const auto notes = rollNotesOf (builtShape ((int) st.range (0), (int) st.range (1), (double) st.range (2), 0, 0));
    findAfterEdits (st, notes, (double) st.range (3));
}
// The last argument: the beats in view (0: the whole sketch).
BENCHMARK (BM_StackedFinderUnderLongNotes)
    ->Args ({ 200000, 0, 0, 0 })
    ->Args ({ 200000, 16, 100, 0 })
    ->Args ({ 200000, 16, 2000, 0 })
    ->Args ({ 200000, 16, 2000, 32 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);

void BM_StackedFinderOverStackedCopies (benchmark::State& st)
{
    const auto notes = rollNotesOf (builtShape (200000, 0, 0.0, (int) st.range (0), (int) st.range (1)));
    findAfterEdits (st, notes);
}
BENCHMARK (BM_StackedFinderOverStackedCopies)->Args ({ 1000, 20 })->Args ({ 20, 2000 })->Unit (benchmark::kMillisecond)->Iterations (1);

/** The notes a whole selection's move past the sketch's start holds at beat 0 (`st.range (0)` of
    them, one length each, on 48 keys; a Shift+drag over 200,000 bent notes leaves some 51,000):
    each lasts to the end of the shorter ones and sounds its key at the start, so only its curve
    tells it from the longer notes of its key. */
void BM_StackedFinderOverPileOnOneStart (benchmark::State& st)
{
    const auto notes = rollNotesOf (glimmerkey::testsupport::pileHeldAtStart ((int) st.range (0)));
    findAfterEdits (st, notes);
}
BENCHMARK (BM_StackedFinderOverPileOnOneStart)->Arg (5000)->Arg (51343)->Unit (benchmark::kMillisecond)->Iterations (1);

/** `count` bent notes in crowds of `crowd` partners of each other that are not identical, as
    random edits leave them: a quantize lays notes with curves a hair apart on one start, key and
    length (`shape` 0); notes a hair apart in length (1) or in start (2) come from copy drags and
    pastes laid over a selection. Notes bent each their own way laid on one start, key and length
    (3), as a quantize over a take leaves them, are near-partners: their curves cross the same
    pitches but part by more than the partner test allows somewhere. Each crowd sits on a beat of
    its own. */
model::NoteSequence::NoteList partnerCrowds (int count, int crowd, int shape)
{
    model::NoteSequence::NoteList list;
    list.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        const int c = i / crowd, j = i % crowd;
        auto note = glimmerkey::benchsupport::bentNote (c);
        note.startBeat = (double) c;
        const double hair = (double) j / (double) crowd;
        if (shape == 0)
            for (auto& p : note.pitchPoints)
                p.pitch *= 1.0 + 0.01 * hair;
        else if (shape == 1)
            note.lengthBeats += 0.005 * hair;
        else if (shape == 3)
        {
            // Each point anywhere within a semitone and a half: no two curves alike all along.
            std::mt19937 bends ((std::uint32_t) i);
            for (auto& p : note.pitchPoints)
                p.pitch = std::uniform_real_distribution<double> (-1.5, 1.5) (bends);
        }
        else
            note.startBeat += 0.005 * hair;
        note.id = i + 1;
        list.push_back (note);
    }
    return list;
}

/** The finder after an edit over partner crowds: its time, and the heap it holds at most while
    looking (over what it held before). */
void BM_StackedFinderOverPartnerCrowds (benchmark::State& st)
{
    const auto notes = rollNotesOf (partnerCrowds ((int) st.range (0), (int) st.range (1), (int) st.range (2)));
    const glimmerkey::testsupport::HeapHighWater weighed;
    findAfterEdits (st, notes);
    st.counters["peakMB"] = (double) weighed.peakBytes() / (1024.0 * 1024.0);
}
// Arguments: the notes, the notes per crowd and the crowd's shape. A bigger crowd over as many
// notes shows how the time and memory grow with it.
BENCHMARK (BM_StackedFinderOverPartnerCrowds)
    ->Args ({ 200000, 1, 0 })
    ->Args ({ 200000, 250, 0 })
    ->Args ({ 200000, 1000, 0 })
    ->Args ({ 200000, 250, 1 })
    ->Args ({ 200000, 1000, 1 })
    ->Args ({ 200000, 250, 2 })
    ->Args ({ 200000, 1000, 2 })
    ->Args ({ 200000, 250, 3 })
    ->Args ({ 200000, 1000, 3 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);
/** A change of selection over the same notes (a marquee's step): each run chooses one more note. */
void BM_StackedFinderSelectionStep (benchmark::State& st)
{
    const auto notes = rollNotesOf (partnerCrowds ((int) st.range (0), (int) st.range (1), (int) st.range (2)));
    pianoroll::StackedDuplicates stacked;
    pianoroll::NoteIdSet selection;
    stacked.refresh (notes, 1, selection, -1);
    int next = 1;
    for (auto _ : st)
    {
        selection.insert (next);
        next += 97;
        stacked.refresh (notes, 1, selection, -1);
        benchmark::DoNotOptimize (stacked.duplicates().size());
    }
}
// Arguments: the notes, the notes per crowd and the crowd's shape.
BENCHMARK (BM_StackedFinderSelectionStep)->Args ({ 200000, 1, 0 })->Args ({ 200000, 1000, 0 })->Args ({ 200000, 1000, 3 })->Unit (benchmark::kMillisecond)->Iterations (5);

/** Keeps every job and never runs it: what an ask costs the message thread alone. */
struct NeverRunJobs : glimmerkey::platform::JobRegistry
{
    void start (const juce::String&, Job, Completion) override {}
};

/** The paint's ask after an edit (a new model version each run) over the pile a whole
    selection's move leaves at beat 0 (`st.range (1)` 0, `st.range (0)` notes) or over 200,000
    notes bent each their own way in crowds of 1,000 (1): what the frame spends before the search
    goes on in a job. */
void BM_StackedFinderAskedByAFrame (benchmark::State& st)
{
    const auto notes = st.range (1) == 0 ? rollNotesOf (glimmerkey::testsupport::pileHeldAtStart ((int) st.range (0)))
                                         : rollNotesOf (partnerCrowds ((int) st.range (0), 1000, 3));
    NeverRunJobs jobs;
    pianoroll::BackgroundStackedDuplicates stacked;
    stacked.runWith (&jobs, {});
    pianoroll::NoteIdSet selection;
    std::uint64_t version = 1;
    for (auto _ : st)
    {
        stacked.refresh (notes, ++version, selection, -1);
        benchmark::DoNotOptimize (stacked.duplicates().size());
    }
    st.counters["notes"] = (double) notes.size();
    st.counters["handedToJobs"] = (double) stacked.searchesStarted();
    st.counters["stepsPerAsk"] = (double) stacked.stepsDoneHere() / (double) st.iterations();
}
BENCHMARK (BM_StackedFinderAskedByAFrame)->Args ({ 51343, 0 })->Args ({ 200000, 1 })->Unit (benchmark::kMillisecond)->Iterations (5);
} // namespace stackedbench
} // namespace
