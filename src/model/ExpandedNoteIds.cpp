/*
 * Maps (source id, part) to negative ids in both directions: bySource finds the id of a part,
 * owners finds the part behind an id. idFor and endPass change the two together with the used
 * count. After beginPass raises the pass number, idFor and keep stamp entries with it, and endPass
 * then frees the entries whose stamp is older.
 */
#include "model/ExpandedNoteIds.h"

#include <iterator>
#include <stdexcept>

namespace glimmerkey::model
{
namespace
{
std::atomic<size_t> idsLimitedTo { 0 };
}

size_t ExpandedNoteIds::usableIds() noexcept
{
    const size_t limit = idsLimitedTo.load (std::memory_order_relaxed);
    return limit > 0 && limit < capacity ? limit : capacity;
}

void ExpandedNoteIds::limitForTesting (size_t ids) noexcept
{
    idsLimitedTo.store (ids, std::memory_order_relaxed);
}

void ExpandedNoteIds::endPass()
{
    // Cleared first because the erase below can destroy the vector this pointer refers to.
    lastParts = nullptr;
    // A pass that played every part again (a growing chop, an unchanged sequence) frees nothing.
    if (touched == used)
        return;
    for (auto it = bySource.begin(); it != bySource.end();)
    {
        bool anyLeft = false;
        for (auto& entry : it->second)
        {
            if (entry.id == 0)
                continue;
            if (entry.pass != pass)
            {
                owners[slotOf (entry.id)] = {};
                --used;
                entry = {};
            }
            else
            {
                anyLeft = true;
            }
        }
        it = anyLeft ? std::next (it) : bySource.erase (it);
    }
}

ExpandedNoteIds::Parts& ExpandedNoteIds::partsOf (int sourceId)
{
    if (lastParts == nullptr || lastSourceId != sourceId)
    {
        lastParts = &bySource[sourceId];
        lastSourceId = sourceId;
    }
    return *lastParts;
}

void ExpandedNoteIds::keep (int id) noexcept
{
    if (id >= 0 || id < lowestId || ! isTaken (id))
        return;
    const auto owner = owners[slotOf (id)];
    // Uses find rather than partsOf, so looking up an id never creates an entry for a source.
    if (const auto found = bySource.find (owner.sourceId); found != bySource.end() && (size_t) owner.part < found->second.size())
        touch (found->second[(size_t) owner.part]);
}

int ExpandedNoteIds::idFor (int sourceId, int part)
{
    if (part < 0)
        throw std::out_of_range ("negative part of an expanded note");
    auto& parts = partsOf (sourceId);
    if ((size_t) part >= parts.size())
        parts.resize ((size_t) part + 1);
    auto& entry = parts[(size_t) part];
    if (entry.id != 0)
    {
        touch (entry);
        return entry.id;
    }

    // Reached only by a part without an id, so at the limit known parts still keep theirs.
    if (used >= usableIds())
    {
        ++withoutId;
        return 0;
    }

    // Ends because used is below capacity here, so some slot is free; after -524288 the search
    // goes on at -1.
    while (isTaken (nextId))
        nextId = nextId <= lowestId ? -1 : nextId - 1;

    const int id = nextId;
    nextId = nextId <= lowestId ? -1 : nextId - 1;
    const size_t slot = slotOf (id);
    if (slot >= owners.size())
        owners.resize (slot + 1);
    owners[slot] = { sourceId, part };
    ++used;
    entry = { id, pass };
    ++touched;
    return id;
}

} // namespace glimmerkey::model
