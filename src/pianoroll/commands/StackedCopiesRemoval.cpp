#include "pianoroll/commands/StackedCopiesRemoval.h"

#include "model/NoteData.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollJobEnd.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/engines/BackgroundStackedDuplicates.h"
#include "pianoroll/engines/StackedDuplicates.h"
#include "pianoroll/keys/KeyEdits.h"
#include "platform/JobProgress.h"
#include "platform/JobRegistry.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll::stackedcopies
{
namespace
{
constexpr double closeCopySlack = 1.0 / 32.0;

/** Whether `p` is close enough to `q` to be its stacked copy: starts and lengths within 1/32 beat,
    and q's sounding pitch all along q (the readings counted only for a note that lies close). */
bool closeCopyOf (const model::NoteData& q, const model::NoteData& p, StackSearchWork& work)
{
    if (! (std::abs (p.startBeat - q.startBeat) <= closeCopySlack && std::abs (p.lengthBeats - q.lengthBeats) <= closeCopySlack))
        return false;
    int readings = 0;
    const bool alike = soundsAlikeThroughout (q, p, readings);
    work.spend ((size_t) readings * pitchReadingSteps);
    return alike;
}

/** The finder the note menu asks, kept with the roll. */
struct WholeSketchStackedNotes
{
    BackgroundStackedDuplicates finder;
};

/** The Remove duplicates under way in a job, the latest one the menu started (an earlier one it
    superseded ends without a word). */
struct RemovalRun
{
    RollNotes::SharedCells cells;
    std::uint64_t version = 0;
    NoteIdSet selection, limit;
    int primaryId = -1;
    std::set<int> gone;
    bool finished = false, outOfMemory = false;

    /** Job thread: the search and the choice of what goes, over the cells. */
    void run (platform::JobProgress& progress) noexcept
    {
        try
        {
            RollNotes notes;
            notes.assign (cells, RollNotes::Helpers::none);
            StackedDuplicates finder;
            StackSearchWork work (StackSearchWork::unlimited, &progress);
            work.shareOfJob (0.0, 0.8);
            finder.refresh (notes, version, selection, primaryId, -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::infinity(), work);
            work.shareOfJob (0.8, 1.0);
            gone = copiesToRemove (notes, finder.duplicates(), limit, work);
            finished = true;
        }
        catch (const StackSearchStopped&)
        {
        }
        catch (const std::bad_alloc&)
        {
            // An exception leaving the job would end the app: the message thread says why nothing
            // was removed.
            outOfMemory = true;
        }
        progress.setFraction (1.0);
    }
};

struct RemovalUnderWay
{
    std::shared_ptr<RemovalRun> latest;
    std::shared_ptr<platform::JobProgress> job;
};

void tellRemoved (const RollContext& context, int n)
{
    context.showToast (n == 0 ? juce::String ("No duplicates to remove")
                              : "Removed " + juce::String (n) + (n == 1 ? " duplicate note" : " duplicate notes"),
                       4000);
}

void finishRun (const RollContext& context, const std::shared_ptr<RemovalRun>& run, const std::shared_ptr<platform::JobProgress>& job)
{
    auto& underWay = context.registries.folderStates.get<RemovalUnderWay>();
    if (underWay.latest != run)
        return;
    underWay = {};
    if (! rollJobs::endedWithResult (context, job, "Remove duplicates", run->outOfMemory, run->finished))
        return;
    // What the job chose holds for the notes it searched: notes edited meanwhile (the roll's copy
    // of them taken first, so no edit it has not seen yet slips by) are searched again.
    context.model.syncNotes();
    if (context.model.copiedVersion() != run->version)
    {
        removeDuplicates (context, run->limit);
        return;
    }
    tellRemoved (context, removeNotes (context, run->gone));
}

void startRun (const RollContext& context, const NoteIdSet& limit)
{
    auto run = std::make_shared<RemovalRun>();
    run->cells = context.model.notes().sharedCells();
    run->version = context.model.copiedVersion();
    run->selection = context.state.selection.notes;
    run->primaryId = context.state.selection.primaryId;
    run->limit = limit;
    const juce::String line = "Removing duplicate notes" + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    rollJobs::startLatest<RemovalUnderWay> (context, "Remove duplicates", line, run, finishRun,
                                            [] (const RemovalUnderWay&) { return juce::String ("Remove duplicates"); });
}

BackgroundStackedDuplicates& wholeSketchFinder (const RollContext& context)
{
    return context.registries.folderStates.get<WholeSketchStackedNotes>().finder;
}
} // namespace

const BackgroundStackedDuplicates* wholeSketch (const RollContext& context)
{
    auto& finder = wholeSketchFinder (context);
    finder.runWith (context.services.jobs, {});
    const auto& selection = context.state.selection;
    return finder.refresh (context.model.notes(), context.model.copiedVersion(), selection.notes, selection.primaryId) ? &finder : nullptr;
}

std::set<int> copiesToRemove (const RollNotes& notes, const NoteIdSet& extraCopies, const NoteIdSet& limit, StackSearchWork& work)
{
    std::set<int> gone;
    if (extraCopies.empty())
        return gone;

    // The notes by start, so each one is compared with those starting within 1/32 beat of it
    // only, in the list's order.
    const int count = (int) notes.size();
    std::vector<int> byStart;
    byStart.reserve ((size_t) count);
    work.spend ((size_t) count * noteFilingSteps);
    for (int i = 0; i < count; ++i)
        if (std::isfinite (notes[(size_t) i].startBeat) && std::isfinite (notes[(size_t) i].lengthBeats))
            byStart.push_back (i);
    std::stable_sort (byStart.begin(), byStart.end(), [&notes] (int a, int b) { return notes[(size_t) a].startBeat < notes[(size_t) b].startBeat; });
    std::vector<char> marked ((size_t) count, 0);
    // The notes near the last copy looked at, in list order: copies on one start (a pile of
    // them) share them, so they are gathered and sorted once for the pile, not once per copy.
    std::vector<int> near;
    auto nearFrom = byStart.end(), nearTo = byStart.end();
    for (int qi = 0; qi < count; ++qi)
    {
        if ((qi & 1023) == 0)
            work.reached ((double) qi / (double) count);
        const auto& q = notes[(size_t) qi];
        if (marked[(size_t) qi] || ! extraCopies.contains (q.id) || (! limit.empty() && ! limit.contains (q.id)))
            continue;
        if (! std::isfinite (q.startBeat) || ! std::isfinite (q.lengthBeats))
            continue;
        const auto from = std::lower_bound (byStart.begin(), byStart.end(), q.startBeat - closeCopySlack,
                                            [&notes] (int i, double beat) { return notes[(size_t) i].startBeat < beat; });
        const auto to = std::partition_point (from, byStart.end(), [&] (int i) { return notes[(size_t) i].startBeat <= q.startBeat + closeCopySlack; });
        if (from != nearFrom || to != nearTo)
        {
            work.spend ((size_t) (to - from) * noteFilingSteps);
            near.assign (from, to);
            std::sort (near.begin(), near.end()); // the first partner in the list's order wins
            nearFrom = from;
            nearTo = to;
        }
        for (const int pi : near)
        {
            work.spend();
            const auto& p = notes[(size_t) pi];
            if (pi == qi || marked[(size_t) pi] || ! closeCopyOf (q, p, work))
                continue;
            // A ghosted copy goes in preference to a real note.
            marked[(size_t) (p.ghosted && ! q.ghosted ? pi : qi)] = 1;
            break;
        }
    }
    for (int i = 0; i < count; ++i)
        if (marked[(size_t) i])
            gone.insert (notes[(size_t) i].id);
    return gone;
}

int removeNotes (const RollContext& context, const std::set<int>& gone)
{
    if (gone.empty())
        return 0;
    keyedits::asOneStep (context, [&gone] (model::NoteSequence& sequence) {
        const model::NoteSequence::BatchScope batch (sequence);
        sequence.removeNotes (gone);
        return true;
    });
    for (const int id : gone)
        context.state.selection.notes.erase (id);
    if (gone.count (context.state.selection.primaryId) > 0)
        context.state.selection.primaryId = -1;
    return (int) gone.size();
}

void removeDuplicates (const RollContext& context, const NoteIdSet& limit)
{
    // Asked where it fits in a frame's work (or answered already): the search and the choice run
    // here, as the user waits for the menu's answer anyway; else both go on in a job.
    if (const auto* found = wholeSketch (context))
    {
        StackSearchWork here (BackgroundStackedDuplicates::frameWork);
        try
        {
            tellRemoved (context, removeNotes (context, copiesToRemove (context.model.notes(), found->duplicates(), limit, here)));
            return;
        }
        catch (const StackSearchStopped&)
        {
        }
    }
    // The job searches the notes it removes from: the menu's own search of them would only be
    // done twice.
    wholeSketchFinder (context).stopSearching();
    startRun (context, limit);
}
} // namespace glimmerkey::pianoroll::stackedcopies
