#include "pianoroll/chopgen/QuickChopJob.h"

#include "model/NoteData.h"
#include "model/NoteSequence.h"
#include "model/sequence/NoteCellList.h"
#include "model/sequence/NoteListChange.h"
#include "model/sequence/NoteStore.h"
#include "pianoroll/chopgen/QuickChop.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollJobEnd.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "platform/JobProgress.h"
#include "platform/JobRegistry.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace glimmerkey::pianoroll::quickChopJob
{
namespace
{
/** One K's chop under way: what the job reads (immutable once started) and what it makes. */
struct ChopRun
{
    model::NoteSequence::SharedNoteCells from;
    std::vector<int> chosen; // sorted
    std::set<int> chosenSet;
    LastChop chop;
    std::vector<double> cuts;
    model::NoteSequence::BakedList made;
    std::set<int> madeIdSet;
    bool finished = false, outOfMemory = false;

    bool chops (int id) const { return std::binary_search (chosen.begin(), chosen.end(), id); }

    /** Job thread: the new note list as appendNotesWithNewIds would leave it (the notes kept in
        their order, then each chopped note's parts numbered on), each note with its cell. */
    void run (platform::JobProgress& progress) noexcept
    {
        try
        {
            const auto& cells = *from;
            constexpr std::size_t stretch = 4096;
            std::vector<std::vector<model::NoteData>> parts (cells.size());
            std::size_t partCount = 0;
            for (std::size_t first = 0; first < cells.size(); first += stretch)
            {
                if (progress.isCancelled())
                    return;
                const auto end = std::min (cells.size(), first + stretch);
                for (std::size_t i = first; i < end; ++i)
                    if (chops (cells[i]->id))
                    {
                        parts[i] = quickChop::chopNote (*cells[i], chop, cuts, 0.0, 1.0);
                        partCount += parts[i].size();
                    }
                // The chop is most of the work; gathering the list and its change is the rest.
                progress.setFraction (0.7 * (double) end / (double) cells.size());
            }
            std::size_t kept = 0;
            for (std::size_t i = 0; i < cells.size(); ++i)
                kept += chops (cells[i]->id) ? 0 : 1;
            auto& whole = made;
            whole.notes.reserve (kept + partCount);
            whole.cells.reserve (kept + partCount);
            whole.chopped.reserve (kept + partCount);
            whole.madeIds.reserve (partCount);
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (! chops (cells[i]->id))
                {
                    whole.notes.push_back (*cells[i]);
                    whole.cells.push_back (cells[i]);
                    whole.chopped.push_back (cells[i]->chopOn ? 1 : 0);
                }
            if (progress.isCancelled())
                return;
            progress.setFraction (0.8);
            int id = whole.firstId;
            for (auto& each : parts)
            {
                for (auto& part : each)
                {
                    part.id = id;
                    // As the sequence gives every note it appends.
                    part.fillDefaultExpressionCurves();
                    whole.cells.push_back (model::NoteStore::makeCell (part));
                    whole.chopped.push_back (part.chopOn ? 1 : 0);
                    whole.madeIds.push_back (id++);
                    whole.notes.push_back (std::move (part));
                }
                std::vector<model::NoteData>().swap (each);
            }
            if (progress.isCancelled())
                return;
            progress.setFraction (0.9);
            auto list = std::make_shared<const model::NoteCellList> (whole.cells);
            whole.back = model::NoteListChange::between (*list, cells);
            whole.list = std::move (list);
            for (const int madeId : whole.madeIds)
                madeIdSet.insert (madeIdSet.end(), madeId);
            finished = true;
        }
        catch (const std::bad_alloc&)
        {
            // An exception leaving the job would end the app: the message thread says why nothing
            // was chopped.
            outOfMemory = true;
        }
        progress.setFraction (1.0);
    }
};

/** The latest K under way, with the roll. */
struct ChopUnderWay
{
    std::shared_ptr<ChopRun> latest;
    std::shared_ptr<platform::JobProgress> job;
};

void finishRun (const RollContext& context, const std::shared_ptr<ChopRun>& run, const std::shared_ptr<platform::JobProgress>& job)
{
    auto& underWay = context.registries.folderStates.get<ChopUnderWay>();
    if (underWay.latest != run)
        return;
    underWay = {};
    if (! rollJobs::endedWithResult (context, job, "Quick chop", run->outOfMemory, run->finished))
        return;
    std::optional<std::vector<int>> taken;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        taken = sequence.takeBakedList (run->made);
        return taken.has_value();
    });
    if (! taken.has_value())
    {
        // The notes moved on while the job ran (an edit, an undo): the chop is made of the notes
        // as they stand now, as K on them would make it.
        quickChop::chopNotes (context, run->chosenSet, run->chop);
        return;
    }
    auto& sel = context.state.selection;
    sel.clear();
    for (const int id : run->madeIdSet)
        sel.notes.insert (id);
    if (! run->madeIdSet.empty())
        sel.primaryId = *run->madeIdSet.begin();
    context.host.repaintRoll();
}
} // namespace

bool isRunning (const RollContext& context)
{
    return context.registries.folderStates.get<ChopUnderWay>().latest != nullptr;
}

void start (const RollContext& context, std::set<int> chosen, const LastChop& chop, std::vector<double> cuts)
{
    auto* sequence = keyedits::sequenceOf (context);
    if (sequence == nullptr || context.services.jobs == nullptr)
        return;
    auto run = std::make_shared<ChopRun>();
    run->from = sequence->shareNoteCells();
    run->made.from = run->from;
    run->made.firstId = sequence->peekNextNoteId();
    run->chosen.assign (chosen.begin(), chosen.end());
    run->chosenSet = std::move (chosen);
    run->chop = chop;
    run->cuts = std::move (cuts);
    const juce::String line = "Chopping notes" + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    rollJobs::startLatest<ChopUnderWay> (context, "Quick chop", line, run, finishRun,
                                         [] (const ChopUnderWay&) { return juce::String ("Quick chop"); });
}
} // namespace glimmerkey::pianoroll::quickChopJob
