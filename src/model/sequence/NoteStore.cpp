#include "model/sequence/NoteStore.h"

#include "model/NoteCopy.h"
#include "model/NotePrefetch.h"
#include "model/sequence/ForkJoin.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace glimmerkey::model
{

NoteStore::NoteStore()
    : frozen (std::make_shared<const NoteCellList>())
{
    lastCells = frozen;
}

namespace
{
/** Gives every note of `list` without a cell its cell, on the shared helpers as well, when there
    are many; false (nothing done) when there are too few to share. */
bool copyManyCellsAtOnce (const NoteStore::NoteList& list, NoteStore::Cells& working, std::vector<char>& chopped,
                          NoteStore::Cells& reusable)
{
    // A load or a replace of every note leaves tens of thousands of notes without a cell, and
    // copying each (its curves and LFOs) was a large part of a big restore: the helpers share the
    // copies. The reusable cells held by this store alone are taken in the one-by-one loop's order
    // before any copy starts, so each is refilled by one helper only.
    constexpr std::size_t worthSharing = 2048;
    auto& crew = ForkJoin::shared();
    if (list.size() < worthSharing || crew.helpers() == 0)
        return false;
    std::vector<std::size_t> empty;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (working[i] == nullptr)
            empty.push_back (i);
    if (empty.size() < worthSharing)
        return false;

    NoteStore::Cells refills;
    refills.reserve (std::min (empty.size(), reusable.size()));
    while (refills.size() < empty.size() && ! reusable.empty())
    {
        auto cell = std::move (reusable.back());
        reusable.pop_back();
        if (cell.use_count() == 1)
            refills.push_back (std::move (cell));
        // Still shared (an undo step, a window's copy): it stays theirs.
    }
    crew.run (empty.size(), [&] (std::size_t k) {
        const std::size_t i = empty[k];
        if (k < refills.size())
        {
            assignNoteWithRoom (*std::const_pointer_cast<NoteData> (refills[k]), list[i]);
            working[i] = std::move (refills[k]);
        }
        else
        {
            working[i] = NoteStore::makeCell (list[i]);
        }
        chopped[i] = list[i].chopOn ? 1 : 0;
    });
    return true;
}
} // namespace

const NoteData* NoteStore::find (int id) const noexcept
{
    for (const auto& n : list)
        if (n.id == id)
            return &n;
    return nullptr;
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
    if (copyManyCellsAtOnce (list, working, chopped, reusable))
    {
        complete = true;
        return working;
    }
    for (std::size_t i = firstEmptyFrom (0); i < list.size();)
    {
        const std::size_t next = firstEmptyFrom (i + 1);
        if (next < list.size())
            prefetchNoteCurves (list[next]);
        working[i] = cellFor (list[i]);
        chopped[i] = list[i].chopOn ? 1 : 0;
        i = next;
    }
    complete = true;
    return working;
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
    if (into.empty())
        into.swap (dropped);
    else
        std::move (dropped.begin(), dropped.end(), std::back_inserter (into));
    dropped.clear();
}

void NoteStore::keepForReuse (Cells&& cells)
{
    const std::size_t room = std::max<std::size_t> (list.size(), 256);
    for (auto& cell : cells)
    {
        if (reusable.size() >= room)
            break;
        reusable.push_back (std::move (cell));
    }
    cells.clear();
}

NoteStore::Cell NoteStore::cellFor (const NoteData& note)
{
    while (! reusable.empty())
    {
        auto cell = std::move (reusable.back());
        reusable.pop_back();
        // Held by this store alone: no snapshot, undo step or window can see it, and cells are
        // made as mutable notes (below), so refilling it in place is sound.
        if (cell.use_count() == 1)
        {
            assignNoteWithRoom (*std::const_pointer_cast<NoteData> (cell), note);
            return cell;
        }
        // Still shared (an undo step, a window's copy): it stays theirs.
    }
    return std::make_shared<NoteData> (note);
}

NoteStore::Cell NoteStore::makeCell (const NoteData& note)
{
    // Made as a mutable note: cellFor may refill it in place once nobody else holds it.
    return std::make_shared<NoteData> (note);
}

void NoteStore::adoptAt (std::size_t index, NoteData& note, Cell cell)
{
    const bool wasComplete = complete;
    dropCell (index);
    std::swap (list[index], note);
    working[index] = std::move (cell);
    chopped[index] = list[index].chopOn ? 1 : 0;
    complete = wasComplete;
}

void NoteStore::dropCell (std::size_t index)
{
    if (working[index] != nullptr)
        dropped.push_back (std::move (working[index]));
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

NoteData* NoteStore::edit (int id) noexcept
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id)
            return &editAt (i);
    return nullptr;
}

NoteData& NoteStore::editAt (std::size_t index) noexcept
{
    dropCell (index);
    return list[index];
}

NoteData& NoteStore::append (NoteData note)
{
    list.push_back (std::move (note));
    working.emplace_back();
    chopped.push_back (0);
    frozen.reset();
    complete = false;
    markChunkChanged (list.size() - 1);
    return list.back();
}

void NoteStore::assign (const NoteList& notes)
{
    rewrite ([&notes] (NoteList& target) { target = notes; });
}

void NoteStore::assign (NoteList&& notes)
{
    rewrite ([&notes] (NoteList& target) { target = std::move (notes); });
}

void NoteStore::restore (const SharedCells& cells)
{
    for (auto& cell : working)
        if (cell != nullptr)
            dropped.push_back (std::move (cell));

    frozen = cells != nullptr ? cells : std::make_shared<const NoteCellList>();
    const auto& source = *frozen;
    list.resize (source.size());
    chopped.resize (source.size());
    working.resize (source.size());
    for (std::size_t i = 0; i < source.size(); ++i)
    {
        const auto& cell = source[i];
        list[i] = *cell;
        chopped[i] = cell->chopOn ? 1 : 0;
        working[i] = cell;
    }
    complete = true;
    sinceCells (frozen);
}

void NoteStore::matchCells (SharedCells&& previousFrozen)
{
    auto& previous = previousCells;
    working.assign (list.size(), nullptr);
    complete = false;
    chopped.resize (list.size());
    // Writers change a few notes, append or remove some: walk both lists with a running offset.
    std::ptrdiff_t offset = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const auto& note = list[i];
        for (std::ptrdiff_t delta : { (std::ptrdiff_t) 0, (std::ptrdiff_t) 1, (std::ptrdiff_t) -1 })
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
                break;
            }
        }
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
