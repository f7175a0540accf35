#include "model/sequence/PublishedNoteListBuilder.h"

#include "model/NoteExpansion.h"
#include "model/sequence/ForkJoin.h"
#include "model/sequence/LookupSort.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>

namespace glimmerkey::model
{
namespace
{
/** Parts a build plans before their records are written on the helpers as well. */
constexpr size_t partsWorthSharing = 2048;

using IdIndexEntry = PublishedNoteList::IdIndexEntry;
using StartKey = PublishedNoteList::StartKey;

// Function objects, not functions: the sorts over tens of thousands of keys inline them.
constexpr auto idBefore = [] (const IdIndexEntry& a, const IdIndexEntry& b) noexcept {
    return a.id != b.id ? a.id < b.id : a.index < b.index;
};

/** `out` becomes the keys of `old` whose notes are still listed (at their new index), merged with
    `added` (sorted). Matched notes keep their relative order, so the mapped keys stay sorted. */
template <typename Key, typename Before>
void mergeMapped (const std::vector<Key>& old, const std::vector<int>& newIndexOfOld, const std::vector<Key>& added,
                  std::size_t total, std::vector<Key>& out, Before before)
{
    out.clear();
    out.reserve (total);
    auto next = added.begin();
    for (const auto& key : old)
    {
        const int index = newIndexOfOld[(std::size_t) key.index];
        if (index < 0)
            continue;
        Key mapped = key;
        mapped.index = index;
        while (next != added.end() && before (*next, mapped))
            out.push_back (*next++);
        out.push_back (mapped);
    }
    out.insert (out.end(), next, added.end());
}
} // namespace

//==============================================================================
void PublishedNoteListBuilder::begin()
{
    ids.beginPass();
    nextExpansions.clear();
    expansionTime = 0.0;
}

void PublishedNoteListBuilder::finish()
{
    const bool ranOut = ids.ranOut();
    // What this pass did not play again may still be read through the lists published before:
    // it waits among the dropped ones until no list holds it. The room for that comes before
    // anything of the pass is settled: a pass refused half way through moving them would leave
    // expansions without their parts for the next pass to look up.
    const std::size_t mayDrop = expansions.size() + (ranOut ? nextExpansions.size() : 0);
    if (droppedExpansions.capacity() - droppedExpansions.size() < mayDrop)
        droppedExpansions.reserve (std::max (2 * droppedExpansions.capacity(), droppedExpansions.size() + mayDrop));
    reusedExpansions.assign (ranOut ? nextExpansions.size() : 0, 0);
    ids.endPass();
    // The pass listed its expansions in list order (each note once): by source they are looked up
    // and compared.
    const auto bySource = [] (const SourceExpansion& a, const SourceExpansion& b) noexcept {
        return std::less<const NoteData*>() (a.source, b.source);
    };
    std::sort (nextExpansions.begin(), nextExpansions.end(), bySource);
    auto next = nextExpansions.begin();
    for (auto& old : expansions)
    {
        next = std::lower_bound (next, nextExpansions.end(), old, bySource);
        if (next == nextExpansions.end() || next->source != old.source || next->expansion.notes != old.expansion.notes)
            droppedExpansions.push_back (std::move (old.expansion.notes));
        else if (ranOut)
            reusedExpansions[(size_t) (next - nextExpansions.begin())] = 1;
    }
    if (ranOut)
    {
        // A pass that ran out of ids is not played, and what it expanded may hold parts without
        // an id: only the expansions it took over from the pass before stay for the next one.
        size_t kept = 0;
        for (size_t i = 0; i < nextExpansions.size(); ++i)
        {
            if (reusedExpansions[i] != 0)
                nextExpansions[kept++] = std::move (nextExpansions[i]);
            else
                droppedExpansions.push_back (std::move (nextExpansions[i].expansion.notes));
        }
        nextExpansions.resize (kept);
    }
    expansions.swap (nextExpansions);
    nextExpansions.clear();
}

const PublishedNoteListBuilder::Expansion* PublishedNoteListBuilder::expansionOf (const NoteData& note) const noexcept
{
    const auto found = std::lower_bound (expansions.begin(), expansions.end(), &note,
                                         [] (const SourceExpansion& e, const NoteData* source) noexcept {
                                             return std::less<const NoteData*>() (e.source, source);
                                         });
    return found != expansions.end() && found->source == &note && found->expansion.source.get() == &note ? &found->expansion
                                                                                                          : nullptr;
}

std::shared_ptr<ExpandedParts> PublishedNoteListBuilder::takeSpareExpansion (int sourceId)
{
    // The spare that held this note's parts holds most of what they are again (see
    // ChoppedPartsMemo): the write then leaves those bytes alone.
    const auto byId = [] (const Spare& spare, int id) noexcept { return spare.sourceId < id; };
    for (auto it = std::lower_bound (spareExpansions.begin(), spareExpansions.end(), sourceId, byId);
         it != spareExpansions.end() && it->sourceId == sourceId; ++it)
        if (it->parts != nullptr)
            return std::move (it->parts);
    while (sparesLeft > 0)
        if (auto& spare = spareExpansions[--sparesLeft].parts; spare != nullptr)
            return std::move (spare);
    return std::make_shared<ExpandedParts>();
}

void PublishedNoteListBuilder::reclaimDroppedExpansions()
{
    // Lists are published and let go on this (the writer's) side only, and the audio thread reads
    // a list only through a snapshot that holds it: an expansion held here alone is read by nobody.
    const std::size_t maxSpares = expansions.size() + 64;
    const auto taken = [] (const Spare& spare) noexcept { return spare.parts == nullptr; };
    spareExpansions.erase (std::remove_if (spareExpansions.begin(), spareExpansions.end(), taken), spareExpansions.end());
    const std::size_t before = spareExpansions.size();
    std::size_t kept = 0;
    for (auto& dropped : droppedExpansions)
    {
        if (dropped.use_count() != 1)
            droppedExpansions[kept++] = std::move (dropped);
        else if (spareExpansions.size() < maxSpares)
        {
            const int sourceId = dropped->memo.sourceId;
            spareExpansions.push_back ({ sourceId, std::move (dropped) });
        }
    }
    droppedExpansions.resize (kept);
    if (spareExpansions.size() != before)
        std::sort (spareExpansions.begin(), spareExpansions.end(),
                   [] (const Spare& a, const Spare& b) noexcept { return a.sourceId < b.sourceId; });
    sparesLeft = spareExpansions.size();
}

void PublishedNoteListBuilder::build (PublishedNoteList& out, const NoteStore::Cells& cells,
                                      const std::vector<char>& chopped, const PublishedNoteList* previous)
{
    out.refs.clear();
    out.expansions.clear();
    out.owner.reset();
    reclaimDroppedExpansions();
    out.refs.reserve (cells.size());
    startKeys();
    keyIds.reserve (cells.size());
    keyStarts.reserve (cells.size());
    // `previous` still holds every note it lists, so a note at the address it lists at the same
    // place is that very note, unchanged: its key is the one this builder made for it.
    const bool keysKnown = previous != nullptr && previous == lastBuilt && previous != &out
                           && previous->refs.size() == lastKeyIds.size();
    const auto* const known = keysKnown ? previous->refs.data() : nullptr;
    const std::size_t knownCount = keysKnown ? previous->refs.size() : 0;
    lastBuilt = nullptr;
    // An edit among tens of thousands of whole notes runs the first loop alone: it counts in a
    // local of its own and the plan below takes a copy of `add`, so that nothing the loop reads
    // is reachable from the closure handed on (which would be read back after every note).
    const auto add = [this, &out, &cells, &chopped, known, knownCount] (std::size_t i) {
        const NoteData* note = cells[i].get();
        if (chopped[i] != 0)
            addChopped (out, *note, cells[i]);
        else if (const std::size_t at = out.refs.size(); at < knownCount && known[at] == note)
            addWhole (out, *note, lastKeyIds[at], lastKeyStarts[at]);
        else
            addWhole (out, *note);
    };
    const std::size_t firstShare = partsPlannedBeforeSharing();
    std::size_t first = 0;
    if (firstShare == std::numeric_limits<std::size_t>::max())
        for (; first < cells.size(); ++first)
            add (first);
    else
        for (; first < cells.size() && partsPlanned < firstShare; ++first)
            add (first);
    std::size_t written = 0;
    if (first < cells.size())
    {
        std::size_t next = first;
        written = writePlannedPartsWhile (out, cells.size(), [this, &cells, &chopped, add, &next] (std::size_t room) {
            std::size_t i = next;
            for (; i < cells.size() && keyIds.size() + (chopped[i] != 0 ? mostChoppedParts (*cells[i]) : 1) <= room; ++i)
                add (i);
            next = i;
        });
        for (std::size_t i = next; i < cells.size(); ++i)
            add (i);
    }
    lastPartsPlanned = partsPlanned;
    writePartsAndRefreshLookups (out, previous, written);
    // The keys stay for the next build (the next one starts its own lists afresh).
    lastKeyIds.swap (keyIds);
    lastKeyStarts.swap (keyStarts);
    lastBuilt = &out;
}

void PublishedNoteListBuilder::build (PublishedNoteList& out, const std::shared_ptr<const NoteList>& notes,
                                      const PublishedNoteList* previous)
{
    out.refs.clear();
    out.expansions.clear();
    out.owner = notes;
    reclaimDroppedExpansions();
    startKeys();
    if (notes != nullptr)
    {
        out.refs.reserve (notes->size());
        for (const auto& note : *notes)
        {
            if (note.chopOn)
                addChopped (out, note, std::shared_ptr<const NoteData> (notes, &note));
            else
                addWhole (out, note);
        }
    }
    writePartsAndRefreshLookups (out, previous);
}

void PublishedNoteListBuilder::startKeys()
{
    keyIds.clear();
    keyStarts.clear();
    plannedRefs.clear();
    pendingParts.clear(); // left by a build that threw
    partsPlanned = 0;
    idleKept = idleFreed = 0;
}

void PublishedNoteListBuilder::addWhole (PublishedNoteList& out, const NoteData& note)
{
    out.refs.push_back (&note);
    keyIds.push_back (note.id);
    keyStarts.push_back (note.startBeat);
}

void PublishedNoteListBuilder::addWhole (PublishedNoteList& out, const NoteData& note, int id, double start)
{
    out.refs.push_back (&note);
    keyIds.push_back (id);
    keyStarts.push_back (start);
}

size_t PublishedNoteListBuilder::recordsToKeep (const ExpandedParts& parts, size_t count)
{
    // A slider dragged down leaves records a later step up refills, where freeing them would
    // free every curve they hold now and allocate (and first touch) them all again then. The
    // idle records kept stay within what a publication plans; beyond that, a few thousand go at
    // each publication (on the helpers, in fitPartRecords), not all in the one step that shrank.
    constexpr size_t mostFreedAtOnce = 8192;
    const size_t held = parts.records.size();
    if (held <= count)
        return count;
    const size_t idle = held - count;
    const size_t budget = std::max<size_t> (partsPlanned + count, 4096);
    const size_t room = budget > idleKept ? budget - idleKept : 0;
    const size_t freed = std::min (idle > room ? idle - room : 0, mostFreedAtOnce - std::min (idleFreed, mostFreedAtOnce));
    idleFreed += freed;
    idleKept += idle - freed;
    return held - freed;
}

void PublishedNoteListBuilder::fitPartRecords (ExpandedParts& parts, size_t count)
{
    auto& records = parts.records;
    parts.memo.forgetFrom (count);
    // Room to spare keeps a growing chop from moving every record at each step: a slider
    // dragged up grows each list by a part or two per step, and every move of a list carries
    // all its records and frees the old block. Thrice the parts moves a list twice on a drag
    // from 4 slices to 64; the room is only reserved, not touched. A list's first records take
    // no room, though: most chops are made once and never grow, and over a whole sketch the
    // room was most of what the first preview held (a chop into 4 reserved 20 records a note,
    // some ten copies' weight of the notes beside the four parts).
    if (records.capacity() < count)
        records.reserve (records.capacity() == 0 ? count : 3 * count + 8);
    records.resize (count);
}

void PublishedNoteListBuilder::writePlanned (const PendingParts& pending, const int* keyIds, const NoteData** refs)
{
    auto& records = pending.parts->records;
    fitPartRecords (*pending.parts, pending.records);
    writeChoppedNote (*pending.source, records, keyIds + pending.firstKey, pending.parts->memo);
    for (size_t k = 0; k < pending.count; ++k)
        refs[pending.firstKey + k] = &records[k];
}

size_t PublishedNoteListBuilder::partsPlannedBeforeSharing() const noexcept
{
    // A big expansion goes to the helpers in two goes: they write the parts of the first notes
    // while this thread plans the rest, instead of waiting for the whole plan. Writing a part
    // takes about a dozen times as long as planning it, so each helper's share of the first go is
    // about a thirteenth of the parts the last build planned (the plan of a step is like the
    // last's). A build that planned few (an edit among whole notes) gives no reason to split.
    const auto helpers = (size_t) ForkJoin::shared().helpers();
    const size_t expected = lastPartsPlanned;
    if (helpers == 0 || expected < 2 * partsWorthSharing)
        return std::numeric_limits<size_t>::max();
    return std::max<size_t> (partsWorthSharing / 4, expected * helpers / (helpers + 12));
}

size_t PublishedNoteListBuilder::writePlannedPartsWhile (PublishedNoteList& out, size_t cellCount,
                                                         const std::function<void (size_t)>& planMore)
{
    // The helpers read the plan's lists while this thread appends to them: each gets room first
    // (about half as much again as the last build listed), and the plan stops short of a note
    // that might not fit, so that none of them moves. The lists grow together (a key, a start
    // and a place per note listed, a planned flag at most), so the keys' count stands for all.
    // The writers hold their storage directly.
    const size_t room = keyIds.size() + lastKeyIds.size() + lastKeyIds.size() / 2 + 256;
    keyIds.reserve (room);
    keyStarts.reserve (room);
    plannedRefs.reserve (room);
    out.refs.reserve (room);
    pendingParts.reserve (cellCount); // one per chopped note at most
    const size_t count = pendingParts.size();
    const PendingParts* const pending = pendingParts.data();
    const int* const keys = keyIds.data();
    const NoteData** const refs = out.refs.data();
    const std::function<void (size_t)> write = [pending, keys, refs] (size_t i) { writePlanned (pending[i], keys, refs); };
    // The whole run counts as expansion time: the plan inside it is not timed again.
    const bool timed = timingExpansions;
    const double startMs = timed ? juce::Time::getMillisecondCounterHiRes() : 0.0;
    {
        const juce::ScopedValueSetter<bool> untimed (timingExpansions, false);
        ForkJoin::shared().run (count, write, [&planMore, room] { planMore (room); });
    }
    jassert (pendingParts.data() == pending && keyIds.data() == keys && out.refs.data() == refs); // none moved
    if (timed)
        expansionTime += juce::Time::getMillisecondCounterHiRes() - startMs;
    return count;
}

void PublishedNoteListBuilder::writePartsAndRefreshLookups (PublishedNoteList& out, const PublishedNoteList* previous,
                                                            size_t written)
{
    const double startMs = timingExpansions ? juce::Time::getMillisecondCounterHiRes() : 0.0;
    // The lookups read only the planned ids and starts; the writes fill the records of lists no
    // one else holds yet.
    const auto write = [this, &out, written] (size_t i) { writePlanned (pendingParts[written + i], keyIds.data(), out.refs.data()); };
    const size_t count = pendingParts.size() - written;
    if ((partsPlanned >= partsWorthSharing || written > 0) && ForkJoin::shared().helpers() > 0)
    {
        // The expansion time then holds the lookups that ran beside the writes.
        ForkJoin::shared().run (count, write, [&] { refreshLookups (out, previous); });
    }
    else
    {
        for (size_t i = 0; i < count; ++i)
            write (i);
        refreshLookups (out, previous);
    }
    pendingParts.clear();
    partsPlanned = 0;
    if (timingExpansions)
        expansionTime += juce::Time::getMillisecondCounterHiRes() - startMs;
}

void PublishedNoteListBuilder::keep (const PublishedNoteList& list)
{
    for (const auto& expanded : list.expansions)
        for (const auto& n : *expanded)
            ids.keep (n.id);
}

void PublishedNoteListBuilder::addChopped (PublishedNoteList& out, const NoteData& note,
                                           const std::shared_ptr<const NoteData>& cell)
{
    std::shared_ptr<ExpandedParts> expanded;
    if (const auto* found = expansionOf (note))
    {
        expanded = found->notes;
        for (const auto& n : *expanded)
            ids.keep (n.id);
    }
    else
    {
        const double startMs = timingExpansions ? juce::Time::getMillisecondCounterHiRes() : 0.0;
        auto made = takeSpareExpansion (note.id);
        const size_t firstKey = keyIds.size();
        const size_t count = planChoppedNote (note, ids, keyIds, keyStarts);
        made->count = count;
        pendingParts.push_back ({ &note, made.get(), firstKey, count, recordsToKeep (*made, count) });
        partsPlanned += count;
        // The records are fitted and written, and their places filled in, beside the lookups.
        out.refs.resize (out.refs.size() + count, nullptr);
        plannedRefs.resize (out.refs.size(), 0);
        std::fill (plannedRefs.begin() + (std::ptrdiff_t) firstKey, plannedRefs.end(), 1);
        nextExpansions.push_back ({ &note, { cell, made } });
        out.expansions.push_back (std::move (made));
        if (timingExpansions)
            expansionTime += juce::Time::getMillisecondCounterHiRes() - startMs;
        return;
    }
    nextExpansions.push_back ({ &note, { cell, expanded } });
    for (const auto& n : *expanded)
    {
        out.refs.push_back (&n);
        keyIds.push_back (n.id);
        keyStarts.push_back (n.startBeat);
    }
    out.expansions.push_back (std::move (expanded));
}

//==============================================================================
void PublishedNoteListBuilder::buildLookups (PublishedNoteList& list)
{
    const auto& refs = list.refs;
    list.byId.resize (refs.size());
    list.byStart.resize (refs.size());
    for (std::size_t i = 0; i < refs.size(); ++i)
    {
        list.byId[i] = { refs[i]->id, (int) i };
        list.byStart[i] = { refs[i]->startBeat, (int) i };
    }
    // Lists usually keep their ids in order (flattened notes always do): skip the sort then.
    if (! std::is_sorted (list.byId.begin(), list.byId.end(), idBefore))
        std::sort (list.byId.begin(), list.byId.end(), idBefore);
    if (! std::is_sorted (list.byStart.begin(), list.byStart.end(), startKeyBefore))
        std::sort (list.byStart.begin(), list.byStart.end(), startKeyBefore);
}

void PublishedNoteListBuilder::buildLookupsFromKeys (PublishedNoteList& list)
{
    const size_t count = list.refs.size();
    list.byId.resize (count);
    list.byStart.resize (count);
    for (std::size_t i = 0; i < count; ++i)
    {
        list.byId[i] = { keyIds[i], (int) i };
        list.byStart[i] = { keyStarts[i], (int) i };
    }
    if (! std::is_sorted (list.byId.begin(), list.byId.end(), idBefore))
        sortIdIndex (list.byId, idScratch);
    if (! std::is_sorted (list.byStart.begin(), list.byStart.end(), startKeyBefore))
        sortStartOrder (list.byStart, startScratch);
}

bool PublishedNoteListBuilder::align (const PublishedNoteList& out, const PublishedNoteList& previous)
{
    // An edit changes, inserts or removes a few notes and leaves the rest in order: walk both lists
    // together, looking a little ahead in the old one for a note that moved up.
    constexpr std::size_t lookAhead = 32;
    const auto& now = out.refs;
    const auto& before = previous.refs;
    newIndexOfOld.assign (before.size(), -1);
    matched.assign (now.size(), 0);
    const std::size_t missLimit = now.size() / 4 + 64;
    std::size_t misses = 0;
    std::size_t j = 0;
    alignedInPlace = now.size() == before.size();
    // With no part being written beside this walk every pointer of `now` may be read: a run of
    // notes that kept their place relative to the old list (most of them after a drag step) is
    // matched in one tight pass, as the walk below would match it note by note.
    const bool noneBeingWritten = plannedRefs.empty();
    for (std::size_t i = 0; i < now.size(); ++i)
    {
        if (noneBeingWritten)
        {
            const std::size_t most = std::min (now.size() - i, before.size() - std::min (j, before.size()));
            std::size_t run = 0;
            while (run < most && now[i + run] == before[j + run])
                ++run;
            if (run > 0)
            {
                for (std::size_t t = 0; t < run; ++t)
                {
                    newIndexOfOld[j + t] = (int) (i + t);
                    matched[i + t] = 1;
                }
                alignedInPlace = alignedInPlace && i == j;
                i += run - 1;
                j += run;
                continue;
            }
        }
        // A planned part is a new record (it is still being written): it matches nothing.
        if (i < plannedRefs.size() && plannedRefs[i] != 0)
        {
            if (++misses > missLimit)
                return false;
            continue;
        }
        std::size_t k = j;
        const std::size_t last = std::min (before.size(), j + lookAhead + 1);
        while (k < last && before[k] != now[i])
            ++k;
        if (k == last)
        {
            if (++misses > missLimit)
                return false;
            continue;
        }
        newIndexOfOld[k] = (int) i;
        matched[i] = 1;
        alignedInPlace = alignedInPlace && k == i;
        j = k + 1;
    }
    return true;
}

void PublishedNoteListBuilder::refreshLookups (PublishedNoteList& out, const PublishedNoteList* previous)
{
    if (previous == nullptr || previous->empty() || out.empty() || ! align (out, *previous))
    {
        buildLookupsFromKeys (out);
        return;
    }

    // The common edit changes notes where they are: when the changed ones keep their ids (or
    // starts), every key of the previous index (or order) still holds.
    bool idsKept = alignedInPlace, startsKept = alignedInPlace;
    addedIds.clear();
    addedStarts.clear();
    for (std::size_t i = 0; i < out.refs.size(); ++i)
    {
        if (matched[i] != 0)
            continue;
        // The planned key, not the record: a part's record may still be being written.
        const int id = keyIds[i];
        const double start = keyStarts[i];
        if (alignedInPlace)
        {
            idsKept = idsKept && previous->refs[i]->id == id;
            startsKept = startsKept && previous->refs[i]->startBeat == start;
        }
        addedIds.push_back ({ id, (int) i });
        addedStarts.push_back ({ start, (int) i });
    }

    if (idsKept)
    {
        out.byId = previous->byId;
    }
    else
    {
        std::sort (addedIds.begin(), addedIds.end(), idBefore);
        mergeMapped (previous->byId, newIndexOfOld, addedIds, out.refs.size(), out.byId, idBefore);
    }
    if (startsKept)
    {
        out.byStart = previous->byStart;
    }
    else
    {
        std::sort (addedStarts.begin(), addedStarts.end(), startKeyBefore);
        mergeMapped (previous->byStart, newIndexOfOld, addedStarts, out.refs.size(), out.byStart, startKeyBefore);
    }
}

} // namespace glimmerkey::model
