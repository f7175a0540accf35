#include "pianoroll/keys/AddedCopiesJob.h"

#include "model/NoteSequence.h"
#include "model/sequence/NoteCellList.h"
#include "model/sequence/NoteListChange.h"
#include "model/sequence/NoteStore.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollJobEnd.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "platform/JobProgress.h"
#include "platform/JobRegistry.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <utility>

namespace glimmerkey::pianoroll::addedCopiesJob
{
namespace
{
/** One adding under way: what the job reads (immutable once started) and what it makes. */
struct AddRun
{
    model::NoteSequence::SharedNoteCells from;
    std::vector<model::NoteData> copies;
    model::NoteSequence::BakedList made;
    juce::String what;
    std::function<void (const std::vector<int>&)> then;
    bool finished = false, outOfMemory = false;

    /** Job thread: the sketch's notes as they are, then the copies numbered on, as addNote would
        leave them one by one; each note with its cell. */
    void run (platform::JobProgress& progress) noexcept
    {
        try
        {
            const auto& cells = *from;
            const auto total = cells.size() + copies.size();
            auto& whole = made;
            whole.notes.reserve (total);
            whole.cells.reserve (total);
            whole.chopped.reserve (total);
            whole.madeIds.reserve (copies.size());
            constexpr std::size_t stretch = 4096;
            const auto reached = [&] (std::size_t done) {
                // Gathering the list is most of the work; the list's change is the rest.
                progress.setFraction (0.85 * (double) done / (double) std::max<std::size_t> (1, total));
                return ! progress.isCancelled();
            };
            for (std::size_t i = 0; i < cells.size(); ++i)
            {
                if (i % stretch == 0 && ! reached (i))
                    return;
                whole.notes.push_back (*cells[i]);
                whole.cells.push_back (cells[i]);
                whole.chopped.push_back (cells[i]->chopOn ? 1 : 0);
            }
            int id = whole.firstId;
            for (std::size_t k = 0; k < copies.size(); ++k)
            {
                if (k % stretch == 0 && ! reached (cells.size() + k))
                    return;
                auto& copy = copies[k];
                copy.id = id;
                copy.fillDefaultExpressionCurves(); // as addNote gives every note
                whole.cells.push_back (model::NoteStore::makeCell (copy));
                whole.chopped.push_back (copy.chopOn ? 1 : 0);
                whole.madeIds.push_back (id++);
                whole.notes.push_back (std::move (copy));
            }
            std::vector<model::NoteData>().swap (copies);
            if (! reached (total))
                return;
            auto list = std::make_shared<const model::NoteCellList> (whole.cells);
            whole.back = model::NoteListChange::between (*list, cells);
            whole.list = std::move (list);
            finished = true;
        }
        catch (const std::bad_alloc&)
        {
            // An exception leaving the job would end the app: the message thread says why nothing
            // was added.
            outOfMemory = true;
        }
        progress.setFraction (1.0);
    }
};

/** The latest adding under way, with the roll. */
struct AddUnderWay
{
    std::shared_ptr<AddRun> latest;
    std::shared_ptr<platform::JobProgress> job;
};

void finishRun (const RollContext& context, const std::shared_ptr<AddRun>& run, const std::shared_ptr<platform::JobProgress>& job)
{
    auto& underWay = context.registries.folderStates.get<AddUnderWay>();
    if (underWay.latest != run)
        return;
    underWay = {};
    if (! rollJobs::endedWithResult (context, job, run->what, run->outOfMemory, run->finished))
        return;
    std::optional<std::vector<int>> taken;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        taken = sequence.takeBakedList (run->made);
        if (taken.has_value())
            tuningactions::tuneSnapNotes (context, sequence, { taken->begin(), taken->end() });
        return taken.has_value();
    });
    std::vector<int> added;
    if (taken.has_value())
        added = std::move (*taken);
    else
    {
        // The notes moved on while the job ran (an edit, an undo): the copies go in beside the
        // notes as they stand now: the list's last notes, which the sequence numbers again.
        auto& notes = run->made.notes;
        const auto first = notes.size() - std::min (notes.size(), run->made.madeIds.size());
        added = addNow (context, std::vector<model::NoteData> (std::make_move_iterator (notes.begin() + (std::ptrdiff_t) first),
                                                               std::make_move_iterator (notes.end())));
    }
    if (run->then)
        run->then (added);
    context.host.repaintRoll();
}
} // namespace

bool isRunning (const RollContext& context)
{
    return context.registries.folderStates.get<AddUnderWay>().latest != nullptr;
}

std::vector<int> addNow (const RollContext& context, std::vector<model::NoteData> copies)
{
    std::vector<int> added;
    added.reserve (copies.size());
    // The step's transaction holds every publish until it ends, and puts the sketch back when a
    // copy finds no memory half-way: no batch of its own, which that exception would leave open.
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        for (auto& copy : copies)
            added.push_back (sequence.addNote (std::move (copy)));
        tuningactions::tuneSnapNotes (context, sequence, { added.begin(), added.end() });
        return true;
    });
    return added;
}

void start (const RollContext& context, const juce::String& doing, const juce::String& what, std::vector<model::NoteData> copies,
            std::function<void (const std::vector<int>& added)> then)
{
    auto* sequence = keyedits::sequenceOf (context);
    if (sequence == nullptr)
        return;
    if (context.services.jobs == nullptr)
    {
        const auto added = addNow (context, std::move (copies));
        if (then)
            then (added);
        return;
    }
    auto run = std::make_shared<AddRun>();
    run->from = sequence->shareNoteCells();
    run->made.from = run->from;
    run->made.firstId = sequence->peekNextNoteId();
    run->copies = std::move (copies);
    run->what = what;
    run->then = std::move (then);
    rollJobs::startLatest<AddUnderWay> (context, what, doing, run, finishRun, [] (const AddUnderWay& u) { return u.latest->what; });
}
} // namespace glimmerkey::pianoroll::addedCopiesJob
