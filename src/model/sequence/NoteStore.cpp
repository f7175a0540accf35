#include "model/sequence/NoteStore.h"

#include "model/ExactNoteCopy.h"
#include "model/NoteCopy.h"
#include "model/NotePrefetch.h"
#include "model/sequence/BlockRun.h"
#include "model/sequence/LateRelease.h"
#include "platform/AddressSpaceProbe.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace glimmerkey::model
{
// A change moves the notes into place once it has the memory for them.
static_assert (std::is_nothrow_move_constructible_v<NoteData> && std::is_nothrow_move_assignable_v<NoteData>);

namespace
{
/** A cell to fill, from the store's reusable ones: one nobody else holds, or a new blank one
    (made as a mutable note, as every cell is). */
NoteStore::Cell blankOrReusableCell (NoteStore::Cells& reusable)
{
    while (! reusable.empty())
    {
        auto cell = std::move (reusable.back());
        reusable.pop_back();
        // Held by this store alone: no snapshot, undo step or window can see it, and cells are
        // made as mutable notes, so refilling it in place is sound.
        if (cell.use_count() == 1)
            return cell;
        // Still shared (an undo step, a window's copy): it stays theirs.
    }
    return std::make_shared<NoteData>();
}

/** The room a list of notes grows to when it needs `needed`: doubled while small, then by an
    eighth. A sketch of hundreds of thousands of notes that gains one (a copied note, a click that
    makes one) would otherwise hold room for as many again, and for a moment both lists at once. */
std::size_t grownRoom (std::size_t capacity, std::size_t needed) noexcept
{
    constexpr std::size_t doubledBelow = 4096;
    const std::size_t grown = capacity < doubledBelow ? 2 * capacity : capacity + capacity / 8;
    return std::max (needed, grown);
}

template <typename List>
void makeRoom (List& list, std::size_t needed)
{
    if (needed > list.capacity())
        list.reserve (grownRoom (list.capacity(), needed));
}
} // namespace

NoteStore::NoteStore()
    : frozen (std::make_shared<const NoteCellList>())
{
    lastCells = frozen;
}

const NoteData* NoteStore::find (int id) const
{
    const std::size_t index = indexOf (id);
    return index < list.size() ? &list[index] : nullptr;
}

std::size_t NoteStore::indexOf (int id) const
{
    catchUp(); // the ids are read from the list
    // A note handed out for writing may have taken another id since.
    for (const auto& [index, idThen] : handedOut)
        if (index >= list.size() || list[index].id != idThen)
        {
            indexedNotes = 0;
            break;
        }
    handedOut.clear();
    if (indexedNotes == 0 || indexedNotes > list.size())
    {
        firstById.clear();
        firstById.reserve (list.size());
        indexedNotes = 0;
        duplicateIds = false;
    }
    for (; indexedNotes < list.size(); ++indexedNotes)
        duplicateIds = ! firstById.try_emplace (list[indexedNotes].id, indexedNotes).second || duplicateIds;
    const auto found = firstById.find (id);
    return found != firstById.end() ? found->second : list.size();
}

void NoteStore::handOut (std::size_t index)
{
    // A writer that takes more notes than a look-up would check one by one (a whole list
    // rewritten) has the index made again instead.
    constexpr std::size_t mostRemembered = 64;
    if (index >= indexedNotes)
        return; // not indexed yet: the next look-up reads its id as it is then
    if (handedOut.size() >= mostRemembered)
        idsChanged();
    else
        handedOut.emplace_back (index, list[index].id);
}

const NoteStore::Cells& NoteStore::currentCells()
{
    if (complete)
        return working;
    // An edit leaves a few notes without their cell among tens of thousands: look for the empty
    // cells alone, and prefetch the curves of the next one while this one is copied.
    const auto firstEmptyFrom = [this] (std::size_t from) {
        while (from < working.size() && working[from] != nullptr)
            ++from;
        return from;
    };
    const auto* base = equalCellsBase.get();
    std::vector<std::size_t> empty;
    for (std::size_t i = firstEmptyFrom (0); i < list.size(); i = firstEmptyFrom (i + 1))
    {
        chopped[i] = list[i].chopOn ? 1 : 0;
        if (base != nullptr && i < base->size())
            if (const auto& was = (*base)[i]; was != nullptr && was->id == list[i].id && *was == list[i])
            {
                working[i] = was;
                continue;
            }
        empty.push_back (i);
    }
    // The reusable cells were kept in the order their notes were dropped, which is list order, and
    // are taken from the back: handed out from the last note to the first, a step over every note
    // (a drag, a held key) gives each note the cell it had two steps before, whose lists already
    // have exactly its room, so the copy asks for no memory at all.
    askRoomForNewCells (empty);
    constexpr std::size_t notesPerBlock = 64, worthSharing = 512;
    if (empty.size() < worthSharing || ForkJoin::shared().helpers() == 0)
    {
        for (std::size_t k = empty.size(); k-- > 0;)
        {
            if (k > 0)
                prefetchNoteCurves (list[empty[k - 1]]);
            working[empty[k]] = cellFor (list[empty[k]]);
        }
    }
    else
    {
        std::vector<NoteData*> cells (empty.size());
        try
        {
            // The cells are picked and given their room here (the reusable ones are this store's
            // alone), so that all the memory they take comes from this thread's arena, where the
            // frees of the cells they replace return it for the next edit; the helpers only copy
            // points into room that is there, and a step that rewrote thousands shares that out.
            for (std::size_t k = empty.size(); k-- > 0;)
            {
                auto cell = blankOrReusableCell (reusable);
                cells[k] = std::const_pointer_cast<NoteData> (cell).get();
                working[empty[k]] = std::move (cell);
                shapeForExactCopy (*cells[k], list[empty[k]]);
            }
            runInBlocks (empty.size(), notesPerBlock, worthSharing, [this, &empty, &cells] (std::size_t from, std::size_t to) {
                for (std::size_t k = from; k < to; ++k)
                {
                    if (k + 2 < to)
                    {
                        prefetchNoteCurves (list[empty[k + 2]]);
                        prefetchNoteCurves<true> (*cells[k + 2]);
                    }
                    *cells[k] = list[empty[k]]; // shaped above: no memory is asked for
                }
            });
        }
        catch (...)
        {
            // A cell that could not be given its room is blank or holds another note: no cell of
            // this pass may stand for its note.
            for (const auto index : empty)
                working[index].reset();
            throw;
        }
    }
    complete = true;
    return working;
}

void NoteStore::askRoomForNewCells (const std::vector<std::size_t>& empty) const
{
    // Near an address-space limit the C library has no room left to grow its heaps: each of the
    // cells' hundreds of thousands of small blocks then maps a page of its own or tries another
    // arena, and the edit of a whole big selection holds the window for many seconds before it
    // fails or goes through. Asked once before, the edit is refused at once instead, as one whose
    // allocation failed is, and leaves the sketch as it was. A few cells are always made: an edit
    // of a few notes (a delete to make room) must still go through.
    constexpr std::size_t fewCells = 1024;
    // Beside the blocks, a new heap of the C library reserves twice its 64 MB to align it.
    constexpr std::size_t heapGrowth = std::size_t { 128 } << 20;
    if (empty.size() <= fewCells)
        return;
    // Only a reusable cell nobody else holds is refilled (an undo step keeps the cells its edit
    // replaced); the others' notes take new cells. A refilled cell of a step over every note
    // already holds about its note's room.
    std::size_t refillable = 0;
    for (const auto& cell : reusable)
        refillable += cell.use_count() == 1 ? 1 : 0;
    if (empty.size() <= refillable + fewCells)
        return;
    const std::size_t fresh = empty.size() - refillable;
    std::size_t bytes = 0;
    for (std::size_t k = 0; k < fresh; ++k)
        bytes += exactCopyBytes (list[empty[k]]);
    // And the room the window's next frame asks for: the edit must leave it a paint.
    if (! platform::addressSpaceLeftBesidePaints (bytes + heapGrowth))
        throw std::bad_alloc();
}

NoteStore::SharedCells NoteStore::cells()
{
    if (frozen == nullptr)
    {
        const auto& current = currentCells();
        if (const auto base = lastCells.lock())
            frozen = std::make_shared<const NoteCellList> (current, *base, anyChunkMayDiffer ? nullptr : &changedChunks);
        else
            frozen = std::make_shared<const NoteCellList> (current);
        sinceCells (frozen);
    }
    return frozen;
}

void NoteStore::takeDroppedCells (Cells& into)
{
    if (dropped.empty())
        return;
    // The put-back of an edit refused after this publish (its step finding no memory) drops its
    // cells into the room `dropped` holds: taking the cells must not take that room with them.
    // All the room is asked for before anything moves; without it the publish is refused with
    // the store as it was.
    if (! into.empty())
    {
        if (into.capacity() - into.size() < dropped.size())
            into.reserve (std::max (2 * into.capacity(), into.size() + dropped.size()));
        std::move (dropped.begin(), dropped.end(), std::back_inserter (into));
        dropped.clear();
        return;
    }
    Cells room;
    room.reserve (2 * working.size());
    into.swap (dropped);
    dropped.swap (room);
}

void NoteStore::keepForReuse (Cells&& cells)
{
    const std::size_t room = std::max<std::size_t> (list.size(), 256);
    for (auto& cell : cells)
    {
        if (reusable.size() >= room)
            break;
        // A cell shared from another store that still holds it is that store's to refill: kept
        // here as well, neither could, and it would outlive them both.
        if (sharesOthersCells && cell.use_count() != 1)
            continue;
        if (reusable.size() == reusable.capacity())
            try
            {
                reusable.reserve (std::min (room, std::max<std::size_t> (2 * reusable.capacity(), 256)));
            }
            catch (const std::bad_alloc&)
            {
                break; // called once a publish has gone out: without room to keep them, they go
            }
        reusable.push_back (std::move (cell));
    }
    cells.clear();
}

bool NoteStore::letReusableCellsGo() noexcept
{
    if (reusable.empty())
        return true;
    try
    {
        // Hundreds of thousands of notes' curves: freed away from the window. Those of an edit of
        // a whole big sketch are hundreds of megabytes the sketch at rest has no use for, worth
        // the heap's walk (which holds up other threads' allocations) to hand their pages back.
        constexpr std::size_t worthGivingBack = 16384;
        if (reusable.size() >= worthGivingBack)
            LateRelease::shared().releaseAndGiveBack (std::move (reusable));
        else
            LateRelease::shared().release (std::move (reusable));
    }
    catch (...)
    {
        // No memory for the handover leaves the cells here, as they were; a release thread that
        // could not start has freed them on this one.
        return reusable.empty();
    }
    reusable = Cells(); // its room too
    return true;
}

NoteStore::Cell NoteStore::cellFor (const NoteData& note)
{
    auto cell = blankOrReusableCell (reusable);
    // A cell is never written after it is made: room to grow would only be held.
    assignNoteExactly (*std::const_pointer_cast<NoteData> (cell), note);
    return cell;
}

NoteStore::Cell NoteStore::makeCell (const NoteData& note)
{
    // Made as a mutable note: cellFor may refill it in place once nobody else holds it.
    return std::make_shared<NoteData> (note);
}

void NoteStore::adoptAt (std::size_t index, NoteData& note, Cell cell)
{
    catchUp(); // `note` comes back holding the note as it was
    const bool wasComplete = complete;
    dropCell (index);
    const int id = list[index].id;
    std::swap (list[index], note);
    if (list[index].id != id)
        idsChanged();
    working[index] = std::move (cell);
    chopped[index] = list[index].chopOn ? 1 : 0;
    complete = wasComplete;
}

void NoteStore::reserveForSharedCells (std::size_t count)
{
    // With nothing behind, what is left of the marks is all clear but may be shorter than a
    // list that has grown since: marked afresh at the list's size.
    if (notesBehind == 0)
        lagging.assign (list.size(), 0);
    // Grown as dropCell grows it, so that its room for a refused edit's restore stays.
    if (dropped.capacity() - dropped.size() < count)
        dropped.reserve (std::max (2 * dropped.capacity(), dropped.size() + std::max (count, 2 * working.size())));
}

void NoteStore::shareCellAt (std::size_t index, Cell cell)
{
    reserveForSharedCells (1);
    sharesOthersCells = true;
    const bool wasComplete = complete;
    // A note written since its cell was made has no cell; one already shared is its cell.
    const int id = working[index] != nullptr ? working[index]->id : list[index].id;
    dropCell (index);
    if (cell->id != id)
        idsChanged();
    chopped[index] = cell->chopOn ? 1 : 0;
    working[index] = std::move (cell);
    if (lagging[index] == 0)
    {
        lagging[index] = 1;
        ++notesBehind;
    }
    complete = wasComplete;
}

void NoteStore::catchUpNotes() const
{
    // Marked off one by one: a copy refused for memory leaves the rest marked, and the next
    // reader goes on from there.
    for (std::size_t i = 0; i < lagging.size() && notesBehind != 0; ++i)
    {
        if (lagging[i] == 0)
            continue;
        assignNoteWithRoom (list[i], *working[i]);
        lagging[i] = 0;
        --notesBehind;
    }
    lagging.clear();
}

void NoteStore::forgetLaggingCopies() noexcept
{
    lagging.clear();
    notesBehind = 0;
}

void NoteStore::dropCell (std::size_t index)
{
    // The room grows, while the edit still has memory, to hold every note's cell once more
    // beyond this one: an edit refused for lack of memory is put back (restore) without growing
    // it then, and its put-back drops at most a cell per note. Cells dropped by earlier refusals
    // stay until a publish takes them, so the room is kept, not just made when it runs out.
    if (dropped.capacity() - dropped.size() <= working.size())
        dropped.reserve (std::max (2 * dropped.capacity(), dropped.size() + 2 * working.size()));
    letGoOfCell (index);
}

void NoteStore::letGoOfCell (std::size_t index) noexcept
{
    // Kept for a publish to take while there is room (always, after dropCell); a write that
    // failed for want of memory lets go of it here (the transaction's base holds its own share).
    if (working[index] != nullptr)
    {
        if (dropped.size() < dropped.capacity())
            dropped.push_back (std::move (working[index]));
        else
            working[index].reset();
    }
    frozen.reset();
    complete = false;
    markChunkChanged (index);
}

void NoteStore::markChunkChanged (std::size_t index)
{
    // Chunks past the end of lastCells are made anew anyway; only those it has need a mark.
    const std::size_t chunk = index >> NoteCellList::chunkBits;
    if (chunk < changedChunks.size())
        changedChunks[chunk] = 1;
}

void NoteStore::sinceCells (const SharedCells& list)
{
    lastCells = list;
    changedChunks.assign (list->chunkCount(), 0);
    anyChunkMayDiffer = false;
}

NoteData* NoteStore::edit (int id)
{
    const std::size_t index = indexOf (id);
    return index < list.size() ? &editAt (index) : nullptr;
}

NoteData& NoteStore::editAt (std::size_t index)
{
    catchUp();
    dropCell (index);
    handOut (index);
    return list[index];
}

void NoteStore::reserve (std::size_t notes)
{
    // Grown as appending one by one grows it: a caller adding a note at a time still moves the
    // list only now and then.
    makeRoom (list, notes);
    makeRoom (working, notes);
    makeRoom (chopped, notes);
    if (! lagging.empty())
        makeRoom (lagging, notes);
}

NoteData& NoteStore::append (NoteData note)
{
    // The notes already in the list are left lagging their cells (after an undo, every note of
    // the sketch): bringing them all in here would copy the whole sketch to add a few notes.
    // The new note is the list's own, with no cell yet; the marks stay parallel to the list.
    reserve (list.size() + 1);
    list.push_back (std::move (note));
    working.emplace_back();
    chopped.push_back (0);
    if (! lagging.empty())
        lagging.resize (list.size(), 0);
    frozen.reset();
    complete = false;
    markChunkChanged (list.size() - 1);
    return list.back();
}

NoteData& NoteStore::appendWithCell (NoteData note, Cell cell)
{
    reserve (list.size() + 1);
    // The list may lag its cells (a put-back of shared cells): the marks stay parallel to it.
    if (! lagging.empty())
        makeRoom (lagging, list.size() + 1);
    const bool wasComplete = complete;
    list.push_back (std::move (note));
    chopped.push_back (cell->chopOn ? 1 : 0);
    working.push_back (std::move (cell));
    if (! lagging.empty())
        lagging.push_back (0);
    frozen.reset();
    complete = wasComplete;
    markChunkChanged (list.size() - 1);
    return list.back();
}

std::size_t NoteStore::removeIds (const std::vector<int>& sortedIds)
{
    const auto goes = [&sortedIds] (int id) { return std::binary_search (sortedIds.begin(), sortedIds.end(), id); };
    const bool behind = notesBehind != 0;
    // The notes that go are moved here and freed on the release thread: a bake of a whole big
    // sketch would otherwise free every note's curves while the window waits.
    NoteList gone;
    gone.reserve (sortedIds.size()); // asked for before anything changes
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // A note that lags its cell has its id in the cell (the list's copy may be older).
        const bool lags = behind && i < lagging.size() && lagging[i] != 0;
        if (goes (lags ? working[i]->id : list[i].id))
        {
            if (lags)
            {
                lagging[i] = 0;
                --notesBehind;
            }
            dropCell (i);
            if (gone.size() < gone.capacity())
                gone.push_back (std::move (list[i]));
            continue;
        }
        if (kept != i)
        {
            list[kept] = std::move (list[i]);
            working[kept] = std::move (working[i]);
            chopped[kept] = chopped[i];
            if (behind && i < lagging.size())
                lagging[kept] = lagging[i];
        }
        ++kept;
    }
    const std::size_t removed = list.size() - kept;
    list.resize (kept);
    working.resize (kept);
    chopped.resize (kept);
    if (behind)
        lagging.resize (notesBehind != 0 ? std::min (kept, lagging.size()) : 0);
    if (removed > 0)
    {
        frozen.reset();
        anyChunkMayDiffer = true;
        idsChanged();
    }
    LateRelease::releaseOrDestroy (std::move (gone));
    return removed;
}

void NoteStore::replaceWhole (NoteList& notes, Cells& cells, std::vector<char>& choppedMarks, SharedCells asList)
{
    // The replaced cells go where dropCell puts them, with the room dropCell keeps beyond them (a
    // refused edit's put-back drops a cell per note): asked for before anything changes.
    const std::size_t room = dropped.size() + working.size() + 2 * cells.size();
    if (dropped.capacity() < room)
        dropped.reserve (room);
    for (auto& cell : working)
        if (cell != nullptr)
            dropped.push_back (std::move (cell));
    list.swap (notes);
    working.swap (cells);
    chopped.swap (choppedMarks);
    cells.clear();
    forgetLaggingCopies(); // every note is the one its cell holds
    complete = true;
    idsChanged();
    if (asList != nullptr && asList->size() == working.size())
    {
        frozen = std::move (asList);
        sinceCells (frozen);
        return;
    }
    frozen.reset();
    anyChunkMayDiffer = true;
}

void NoteStore::assign (const NoteList& notes)
{
    forgetLaggingCopies(); // every note is overwritten
    rewrite ([&notes] (NoteList& target) { target = notes; });
}

void NoteStore::assign (NoteList&& notes)
{
    forgetLaggingCopies();
    rewrite ([&notes] (NoteList& target) { target = std::move (notes); });
}

void NoteStore::restore (const SharedCells& cells)
{
    // Undo, redo and the put-back of an edit refused for lack of memory, which runs with the
    // memory still short: nothing is copied here. A note whose cell is not the one at its place
    // takes that cell, and the list's copy follows it when the list is next read or written, as
    // a shared cell's copy does. What could need memory is asked for first, where running short
    // leaves the store as it was; the room is normally there already (a transaction makes it
    // before its edit, dropCell keeps it).
    auto source = cells != nullptr ? cells : std::make_shared<const NoteCellList>();
    const std::size_t count = source->size();
    list.reserve (count);
    working.reserve (count);
    chopped.reserve (count);
    changedChunks.reserve (source->chunkCount());
    std::size_t toDrop = 0;
    for (std::size_t i = 0; i < working.size(); ++i)
        toDrop += working[i] != nullptr && (i >= count || working[i] != (*source)[i]) ? 1 : 0;
    if (dropped.capacity() - dropped.size() < toDrop)
        dropped.reserve (dropped.size() + toDrop);
    if (notesBehind == 0)
    {
        lagging.reserve (count);
        lagging.assign (count, 0);
    }

    bool idsMoved = count != list.size();
    for (std::size_t i = count; i < working.size(); ++i)
    {
        if (working[i] != nullptr)
            dropped.push_back (std::move (working[i]));
        if (i < lagging.size() && lagging[i] != 0)
            --notesBehind;
    }
    list.resize (count);
    chopped.resize (count);
    working.resize (count);
    lagging.resize (count, 0);
    frozen = std::move (source);
    const auto& restored = *frozen;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& cell = restored[i];
        // The note at its place already is that cell's note (an undo of a few notes among
        // thousands changes those few).
        if (working[i] == cell)
            continue;
        const int id = working[i] != nullptr ? working[i]->id : list[i].id;
        idsMoved = idsMoved || id != cell->id;
        if (working[i] != nullptr)
            dropped.push_back (std::move (working[i]));
        working[i] = cell;
        chopped[i] = cell->chopOn ? 1 : 0;
        if (lagging[i] == 0)
        {
            lagging[i] = 1;
            ++notesBehind;
        }
    }
    if (notesBehind == 0)
        lagging.clear();
    if (idsMoved)
        idsChanged();
    complete = true;
    sinceCells (frozen);
}

void NoteStore::replaceFrom (std::size_t first, NoteList&& tail)
{
    first = std::min (first, list.size());
    const std::size_t count = first + tail.size();
    // Everything that takes memory comes first: without it the store stays as it was. The cells
    // let go of go where dropCell puts them, with the room dropCell keeps beyond them.
    reserve (count);
    if (notesBehind != 0)
        makeRoom (lagging, count);
    if (dropped.capacity() - dropped.size() <= working.size())
        dropped.reserve (std::max (2 * dropped.capacity(), dropped.size() + 2 * working.size()));

    for (std::size_t i = first; i < working.size(); ++i)
        if (working[i] != nullptr)
            dropped.push_back (std::move (working[i]));
    for (std::size_t i = first; i < lagging.size(); ++i)
        notesBehind -= lagging[i] != 0 ? 1 : 0;
    list.erase (list.begin() + (std::ptrdiff_t) first, list.end());
    list.insert (list.end(), std::make_move_iterator (tail.begin()), std::make_move_iterator (tail.end()));
    tail.clear();
    working.resize (count);
    chopped.resize (count, 0);
    if (notesBehind != 0)
        lagging.resize (count, 0);
    else
        lagging.clear();

    // The notes before `first` keep their cells and the chunks that hold them: the next list of
    // cells makes only the chunks from `first` on anew.
    for (std::size_t c = first >> NoteCellList::chunkBits; c < changedChunks.size(); ++c)
        changedChunks[c] = 1;
    frozen.reset();
    complete = complete && count == first;
    idsChanged();
}

void NoteStore::shareCellsThen (const SharedCells& cells, NoteList&& tail)
{
    const std::size_t shared = cells != nullptr ? cells->size() : 0;
    const std::size_t count = shared + tail.size();
    // The room for the whole list first, so that neither step below runs short half-way, and
    // room for a longer tail beside it: a tail that grows at its next replaceFrom (a dialog's
    // preview that makes more notes at the next key) then moves none of the shared notes' list.
    constexpr std::size_t tailGrowth = 1024;
    const std::size_t room = count + std::max (tail.size(), tailGrowth);
    if (count > list.capacity() || count > working.capacity() || count > chopped.capacity())
        reserve (room);
    if (count > lagging.capacity())
        lagging.reserve (room);
    if (dropped.capacity() - dropped.size() <= working.size() + count)
        dropped.reserve (dropped.size() + 2 * (working.size() + count));
    restore (cells);
    // Cells another store made and still holds are not this store's to refill (keepForReuse).
    sharesOthersCells = true;
    replaceFrom (shared, std::move (tail));
}

bool NoteStore::applyChange (NoteListChange& change)
{
    using Op = NoteListChange::Op;
    if (change.fromSize() != list.size())
        return false;
    catchUp();
    // Everything that takes memory comes before the first note changes: a change without the
    // memory for it leaves both the store and itself as they were.
    std::size_t drops = 0, puts = 0, changes = 0;
    for (const auto op : change.ops)
    {
        const std::size_t n = NoteListChange::countOf (op);
        switch (NoteListChange::opOf (op))
        {
            case Op::keep: break;
            case Op::drop: drops += n; break;
            case Op::put: puts += n; break;
            case Op::change: changes += n; break;
        }
    }
    // As dropCell grows it (room for every cell once more, for a refused edit's restore), unless
    // the change drops more than that.
    if (dropped.capacity() - dropped.size() < drops + changes)
        dropped.reserve (std::max (2 * dropped.capacity(), dropped.size() + std::max (drops + changes, 2 * working.size())));
    NoteFieldChanges::Reader reader;
    if (change.keepsShape())
    {
        // Only fields change: each changed note is written where it is, and the change then
        // holds the values it had. Nothing below takes memory (dropCell has its room).
        std::size_t i = 0;
        for (const auto op : change.ops)
        {
            const std::size_t n = NoteListChange::countOf (op);
            if (NoteListChange::opOf (op) == Op::change)
                for (std::size_t k = 0; k < n; ++k, ++i)
                {
                    const int id = list[i].id;
                    change.changes.exchange (reader, list[i]);
                    dropCell (i);
                    if (list[i].id != id)
                        idsChanged();
                }
            else
                i += n;
        }
        return true;
    }

    currentCells(); // every note in its cell: a note the change drops goes into it by its cell
    NoteListChange back; // what takes the notes back: the same walk, drops and puts exchanged
    back.ops.reserve (change.ops.size());
    back.putCells.reserve (drops);
    NoteList next, putNotes;
    Cells nextWorking;
    std::vector<char> nextChopped;
    next.reserve (list.size() + change.putCells.size());
    nextWorking.reserve (next.capacity());
    nextChopped.reserve (next.capacity());
    putNotes.reserve (puts);
    for (std::size_t k = 0; k < puts; ++k)
        putNotes.push_back (*change.putCells[k]);
    // From here on nothing takes memory.
    std::size_t i = 0, nextPut = 0;
    bool anyChanged = false;
    for (const auto op : change.ops)
    {
        const std::size_t n = NoteListChange::countOf (op);
        switch (NoteListChange::opOf (op))
        {
            case Op::keep:
                for (std::size_t k = 0; k < n; ++k, ++i)
                {
                    next.push_back (std::move (list[i]));
                    nextWorking.push_back (std::move (working[i]));
                    nextChopped.push_back (chopped[i]);
                }
                back.add (Op::keep, n);
                break;
            case Op::drop:
                for (std::size_t k = 0; k < n; ++k, ++i)
                {
                    auto& cell = working[i];
                    dropped.push_back (cell); // a published snapshot may still read it
                    back.putBytes += NoteFieldChanges::bytesOf (*cell);
                    back.putCells.push_back (std::move (cell));
                }
                back.add (Op::put, n);
                break;
            case Op::put:
                for (std::size_t k = 0; k < n; ++k)
                {
                    const auto& cell = change.putCells[nextPut];
                    next.push_back (std::move (putNotes[nextPut++]));
                    nextWorking.push_back (cell);
                    nextChopped.push_back (cell->chopOn ? 1 : 0);
                }
                back.add (Op::drop, n);
                break;
            case Op::change:
                for (std::size_t k = 0; k < n; ++k, ++i)
                {
                    next.push_back (std::move (list[i]));
                    change.changes.exchange (reader, next.back());
                    if (working[i] != nullptr)
                        dropped.push_back (std::move (working[i]));
                    nextWorking.emplace_back();
                    nextChopped.push_back (0);
                }
                anyChanged = anyChanged || n > 0;
                back.add (Op::change, n);
                break;
        }
    }
    list.swap (next);
    working.swap (nextWorking);
    chopped.swap (nextChopped);
    back.changes = std::move (change.changes);
    change = std::move (back);
    frozen.reset();
    anyChunkMayDiffer = true;
    complete = ! anyChanged;
    idsChanged();
    return true;
}

void NoteStore::matchCells (SharedCells&& previousFrozen)
{
    auto& previous = previousCells;
    working.assign (list.size(), nullptr);
    complete = false;
    chopped.resize (list.size());
    // Writers change a few notes, append or remove some: walk both lists with a running offset.
    // A run of notes put in (a dialog putting its notes back) matches nothing: the note after it
    // sits that many places further on than the one before it, so that step is tried too;
    // without it every note after a run of two or more lost its cell and was copied again.
    std::ptrdiff_t offset = 0, unmatched = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const auto& note = list[i];
        bool matched = false;
        for (std::ptrdiff_t delta : { (std::ptrdiff_t) 0, (std::ptrdiff_t) 1, (std::ptrdiff_t) -1, -unmatched })
        {
            const std::ptrdiff_t j = (std::ptrdiff_t) i + offset + delta;
            if (j < 0 || j >= (std::ptrdiff_t) previous.size())
                continue;
            auto& candidate = previous[(std::size_t) j];
            if (candidate != nullptr && candidate->id == note.id && *candidate == note)
            {
                working[i] = std::move (candidate);
                chopped[i] = note.chopOn ? 1 : 0;
                offset += delta;
                matched = true;
                break;
            }
        }
        unmatched = matched ? 0 : unmatched + 1;
    }
    for (auto& cell : previous)
        if (cell != nullptr)
            dropped.push_back (std::move (cell));
    previous.clear();

    if (previousFrozen != nullptr && previousFrozen->holds (working))
    {
        frozen = std::move (previousFrozen);
        complete = true;
        sinceCells (frozen);
    }
}

void NoteStore::raiseCountersPast (const NoteList& notes) noexcept
{
    for (const auto& n : notes)
    {
        nextNoteId = std::max (nextNoteId, n.id + 1);
        nextGroupId = std::max (nextGroupId, n.groupId + 1);
    }
}

void NoteStore::raiseGroupCounterPast (int groupId) noexcept
{
    nextGroupId = std::max (nextGroupId, groupId + 1);
}

} // namespace glimmerkey::model
