#include "model/ArrangementIdMap.h"

#include <algorithm>

namespace glimmerkey::model
{
namespace
{
constexpr std::size_t smallestTable = 64;
}

void ArrangementIdMap::beginPass (Scope scope) noexcept
{
    ++pass;
    currentScope = scope;
    cursor = 0;
}

std::size_t ArrangementIdMap::hashKey (int clip, int passIndex, int note) noexcept
{
    std::uint64_t h = (std::uint64_t) (std::uint32_t) clip * 0x9e3779b97f4a7c15ull;
    h = (h ^ (std::uint32_t) passIndex) * 0xff51afd7ed558ccdull;
    h = (h ^ (std::uint32_t) note) * 0xc4ceb9fe1a85ec53ull;
    // The table index takes the low bits: fold the well-mixed high bits into them.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 29;
    return (std::size_t) h;
}

std::size_t ArrangementIdMap::findSlot (int clip, int passIndex, int note) const noexcept
{
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = hashKey (clip, passIndex, note) & mask;; i = (i + 1) & mask)
        if (table[i] == 0 || entries[table[i] - 1].hasKey (clip, passIndex, note))
            return i;
}

void ArrangementIdMap::rebuildTable (std::size_t size)
{
    if (table.size() == size)
        std::fill (table.begin(), table.end(), 0u);
    else
        table.assign (size, 0u);

    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        table[findSlot (entry.clip, entry.passIndex, entry.note)] = (std::uint32_t) (i + 1);
    }
}

void ArrangementIdMap::markId (int id, bool inUse) noexcept
{
    auto& word = idBits[(std::size_t) id >> 6];
    const std::uint64_t bit = std::uint64_t { 1 } << (id & 63);
    word = inUse ? word | bit : word & ~bit;
}

int ArrangementIdMap::takeFreeId()
{
    if (idsInUse >= (std::size_t) highestId)
        return 0; // every id is taken: nothing stable is left to hand out

    if (idBits.empty())
        idBits.assign (((std::size_t) highestId >> 6) + 1, 0);

    // Skip ids still held by other keys once the counter has wrapped.
    while (isIdInUse (nextId))
        nextId = nextId >= highestId ? 1 : nextId + 1;

    const int id = nextId;
    markId (id, true);
    ++idsInUse;
    nextId = nextId >= highestId ? 1 : nextId + 1;
    return id;
}

int ArrangementIdMap::use (Entry& entry, std::size_t index) noexcept
{
    entry.scope = currentScope;
    entry.pass = pass;
    cursor = index + 1;
    return entry.id;
}

int ArrangementIdMap::idFor (int clipId, int passIndex, int sourceNoteId)
{
    // A rebuild of an unchanged arrangement asks for the keys in the order it did last time.
    if (cursor < entries.size() && entries[cursor].hasKey (clipId, passIndex, sourceNoteId))
        return use (entries[cursor], cursor);

    if ((entries.size() + 1) * 2 > table.size())
        rebuildTable (std::max (smallestTable, table.size() * 2));

    const auto slot = findSlot (clipId, passIndex, sourceNoteId);
    if (table[slot] != 0)
        return use (entries[table[slot] - 1], table[slot] - 1);

    Entry added;
    added.clip = clipId;
    added.passIndex = passIndex;
    added.note = sourceNoteId;
    added.id = takeFreeId();
    entries.push_back (added);
    table[slot] = (std::uint32_t) entries.size();
    return use (entries.back(), entries.size() - 1);
}

void ArrangementIdMap::endPass()
{
    const auto isStale = [this] (const Entry& e) { return e.scope == currentScope && e.pass != pass; };
    const auto firstStale = std::find_if (entries.begin(), entries.end(), isStale);
    if (firstStale == entries.end())
        return;

    for (auto it = firstStale; it != entries.end(); ++it)
    {
        if (isStale (*it) && it->id != 0)
        {
            markId (it->id, false);
            --idsInUse;
        }
    }
    // Keeps the order of the rest, so the next rebuild still finds them one after the other.
    entries.erase (std::remove_if (firstStale, entries.end(), isStale), entries.end());

    std::size_t size = table.size();
    while (size > smallestTable && entries.size() * 8 < size)
        size /= 2;
    rebuildTable (size);
    cursor = 0;
}
} // namespace glimmerkey::model
