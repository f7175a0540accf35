// The selection box's bounds over a crowd: the sketch of 200,000 bent notes pasted over itself
// `state.range (0)` times, every note selected, then the whole selection moved a step (Left, or a
// drag's step): each run measures the bounds of a list whose every chunk is new, as the frame
// after such a move does. `walked` is how many notes the measure looked at per run.
#include "model/sequence/NoteCellList.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/notes/SelectionBoxes.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
namespace model = glimmerkey::model;
namespace pr = glimmerkey::pianoroll;

void BM_SelectionBoundsAfterAMoveOfAStackedSelection (benchmark::State& state)
{
    constexpr int sketchNotes = 200000;
    const int copies = (int) state.range (0);
    // Two lists of the same notes, the second moved a step left: each run hands the roll the
    // other, so no chunk is shared with the one measured before.
    pr::RollNotes::Cells before, after;
    pr::RollSelection selection;
    int id = 1;
    for (int copy = 0; copy < copies; ++copy)
        for (int i = 0; i < sketchNotes; ++i, ++id)
        {
            auto n = glimmerkey::benchsupport::bentNote (i);
            n.id = id;
            before.push_back (std::make_shared<const model::NoteData> (n));
            n.startBeat -= 0.125;
            after.push_back (std::make_shared<const model::NoteData> (n));
            selection.notes.insert (id);
        }
    const auto lists = { std::make_shared<const model::NoteCellList> (before), std::make_shared<const model::NoteCellList> (after) };
    pr::RollNotes notes;
    bool flip = false;
    const auto walkedBefore = pr::selectionBoxes::selectionBoundsNotesWalked();
    for (auto _ : state)
    {
        state.PauseTiming();
        notes.assign (*(lists.begin() + (flip ? 1 : 0)));
        flip = ! flip;
        state.ResumeTiming();
        benchmark::DoNotOptimize (pr::selectionBoxes::selectionBounds (notes, selection));
    }
    state.counters["walked"] = (double) (pr::selectionBoxes::selectionBoundsNotesWalked() - walkedBefore) / (double) state.iterations();
}
BENCHMARK (BM_SelectionBoundsAfterAMoveOfAStackedSelection)->ArgName ("copies")->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->Iterations (10);
} // namespace
