#include "pianoroll/engines/BackgroundStackedDuplicates.h"

#include "model/sequence/LateRelease.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/engines/StackSearchWork.h"
#include "pianoroll/engines/StackedDuplicates.h"
#include "platform/JobProgress.h"
#include "platform/JobRegistry.h"

#include <new>
#include <utility>

namespace glimmerkey::pianoroll
{
/** One search handed to a job: what it was asked and, once the job ends, whether it found the
    answer (the finder then holds it). Written by the job, read on the message thread only after
    the job's completion is delivered there. */
struct BackgroundStackedDuplicates::Search
{
    std::uint64_t key = noKey;
    /** The ask without its span: a search of the same notes and choice whose answer a scroll
        may still use. */
    std::uint64_t notesAndChoice = noKey;
    RollNotes::SharedCells cells;
    std::uint64_t version = 0;
    /** Shared with the asks made while the selection stays (a copy of a whole big selection per
        ask was most of a drag step's frame). */
    std::shared_ptr<const NoteIdSet> selection;
    int primaryId = -1;
    double fromBeat = 0.0, toBeat = 0.0;
    std::shared_ptr<StackedDuplicates> finder;
    bool found = false;

    /** Job thread: the whole search over the cells, stopping when the job is cancelled. */
    void run (platform::JobProgress* progress) noexcept
    {
        try
        {
            // A search cancelled while it waited for a thread (each step of a drag over a whole
            // big selection asks anew) is not started only to stop at its first check.
            if (progress == nullptr || ! progress->isCancelled())
            {
                RollNotes notes;
                notes.assign (cells, RollNotes::Helpers::none);
                StackSearchWork whole (StackSearchWork::unlimited, progress);
                finder->refresh (notes, version, *selection, primaryId, fromBeat, toBeat, whole);
                found = true;
            }
        }
        catch (const StackSearchStopped&)
        {
        }
        catch (const std::bad_alloc&)
        {
            // Out of memory on the job's thread the marks are left out; an exception leaving
            // the job would end the app.
        }
        // Until its completion comes round on the message thread, a search held the version of
        // the notes it was asked over (after a step over every note, a whole copy of them that
        // nothing else may hold any more) and, when it did not find, a finder filed over them: a
        // drag's cancelled searches held one such copy each. The answer needs the finder alone.
        cells.reset();
        selection.reset();
        if (! found)
            finder.reset();
    }
};

namespace
{
/** A search as one of its holders on the message thread keeps it: the last holder there hands it
    to the release thread, since a search may hold the last list of a whole sketch's replaced
    notes and a finder filed over all of them. */
template <typename T>
struct HeldAway
{
    std::shared_ptr<T> held;

    HeldAway (std::shared_ptr<T> p) : held (std::move (p)) {}
    HeldAway (const HeldAway&) = default;
    HeldAway (HeldAway&&) noexcept = default;
    HeldAway& operator= (const HeldAway&) = delete;
    HeldAway& operator= (HeldAway&&) = delete;
    ~HeldAway()
    {
        if (held != nullptr)
            model::LateRelease::releaseOrDestroy (std::move (held));
    }
};
} // namespace

// Some 40 ms of the costliest start of a search measured (notes bent each their own way, where
// reading their curves is most of the work), 10 to 25 ms of the others (Release, one core).
const std::size_t BackgroundStackedDuplicates::frameWork = std::size_t { 1 } << 21;

BackgroundStackedDuplicates::BackgroundStackedDuplicates()
    : finder (std::make_shared<StackedDuplicates>()), alive (std::make_shared<BackgroundStackedDuplicates*> (this))
{
}

BackgroundStackedDuplicates::~BackgroundStackedDuplicates()
{
    cancelSearch();
    HeldAway<StackedDuplicates> gone (std::move (finder));
}

void BackgroundStackedDuplicates::runWith (platform::JobRegistry* registry, std::function<void()> answered)
{
    jobs = registry;
    onAnswer = std::move (answered);
}

const NoteIdSet& BackgroundStackedDuplicates::duplicates() const noexcept
{
    return answeredKey != noKey && finder != nullptr ? finder->duplicates() : none;
}

const NoteIdSet& BackgroundStackedDuplicates::kept() const noexcept
{
    return answeredKey != noKey && finder != nullptr ? finder->kept() : none;
}

void BackgroundStackedDuplicates::cancelSearch()
{
    if (searchingKey == noKey)
        return;
    if (searchJob != nullptr)
        searchJob->cancel();
    searchJob.reset();
    searchingKey = noKey;
    ++cancelled;
}

bool BackgroundStackedDuplicates::refresh (const RollNotes& notes, std::uint64_t version, const NoteIdSet& selection, int primaryId,
                                           double fromBeat, double toBeat, std::size_t work)
{
    // The selection's part of the key walks every selected id: a whole-sketch selection made it
    // most of a frame, every frame. Its stamp changes with its ids, so the part is kept by it.
    if (! (choiceStamp == selection.changeStamp() && choicePrimary == primaryId && choiceSize == selection.size()))
    {
        choice = StackedDuplicates::choiceKey (selection, primaryId);
        choiceStamp = selection.changeStamp();
        choicePrimary = primaryId;
        choiceSize = selection.size();
        HeldAway<const NoteIdSet> gone (std::move (choiceCopy));
    }
    const auto key = StackedDuplicates::askKeyOf (version, choice, fromBeat, toBeat);
    if (key == answeredKey)
        return true;
    if (key == searchingKey || key == failedKey)
        return false;
    // A scroll while the notes and the choice stay waits for the search under way: its finder
    // keeps what it filed around the span it was asked, so the scroll is answered from there.
    const auto notesAndChoice = StackedDuplicates::askKeyOf (version, choice, 0.0, 0.0);
    if (searching() && notesAndChoice == searchingNotesAndChoice)
    {
        answeredKey = noKey;
        return false;
    }
    cancelSearch();
    answeredKey = noKey;
    if (finder == nullptr)
        finder = std::make_shared<StackedDuplicates>();

    StackSearchWork here (work);
    try
    {
        finder->refresh (notes, version, selection, primaryId, fromBeat, toBeat, here);
        stepsHere += here.spent();
        answeredKey = key;
        return true;
    }
    catch (const StackSearchStopped&)
    {
        stepsHere += here.spent();
    }

    // The finder goes with the search (what it filed so far is filed again there); the next ask
    // before the answer arrives makes a new one.
    auto search = std::make_shared<Search>();
    search->key = key;
    search->notesAndChoice = notesAndChoice;
    search->cells = notes.sharedCells();
    search->version = version;
    if (choiceCopy == nullptr)
        choiceCopy = std::make_shared<const NoteIdSet> (selection);
    search->selection = choiceCopy;
    search->primaryId = primaryId;
    search->fromBeat = fromBeat;
    search->toBeat = toBeat;
    search->finder = std::move (finder);
    searchingKey = key;
    searchingNotesAndChoice = notesAndChoice;
    ++started;
    // A search that ends within this call (no registry, or one that runs its jobs at once) asks
    // for no repaint of the frame asking.
    struct Asking
    {
        bool& flag;
        ~Asking() { flag = false; }
    } asked { asking = true };
    const HeldAway<Search> ours (std::move (search));
    if (jobs == nullptr)
    {
        ours.held->run (nullptr);
        take (*ours.held);
        return answeredKey == key;
    }
    const std::weak_ptr<BackgroundStackedDuplicates*> weak = alive;
    auto handle = jobs->startTracked (
        "Stacked copies", [search = ours] (platform::JobProgress& progress) {
            search.held->run (&progress);
            return juce::var();
        },
        [weak, search = ours] (const juce::var&) {
            if (const auto self = weak.lock())
                (*self)->take (*search.held);
        });
    if (searchingKey == key)
        searchJob = std::move (handle);
    return answeredKey == key;
}

void BackgroundStackedDuplicates::take (const Search& search)
{
    // A search superseded by a newer ask was cancelled: its end (whole or not) is dropped.
    if (search.key != searchingKey)
        return;
    searchingKey = noKey;
    searchingNotesAndChoice = noKey;
    searchJob.reset();
    if (search.found)
    {
        HeldAway<StackedDuplicates> gone (std::exchange (finder, search.finder));
        answeredKey = search.key;
    }
    else
        failedKey = search.key; // out of memory there: not searched again until the ask changes
    if (onAnswer && ! asking)
        onAnswer();
}
} // namespace glimmerkey::pianoroll
