#include "model/ExpandedNoteIds.h"

#include <iterator>
#include <stdexcept>

namespace glimmerkey::model
{

void ExpandedNoteIds::endPass()
{
    for (auto it = bySource.begin(); it != bySource.end();)
    {
        bool anyLeft = false;
        for (auto& entry : it->second)
        {
            if (entry.id == 0)
                continue;
            if (entry.pass != pass)
            {
                inUse.erase (entry.id);
                entry = {};
            }
            else
            {
                anyLeft = true;
            }
        }
        it = anyLeft ? std::next (it) : bySource.erase (it);
    }
    lastParts = nullptr;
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
    const auto owner = inUse.find (id);
    if (owner == inUse.end())
        return;
    const auto [sourceId, part] = owner->second;
    if (const auto found = bySource.find (sourceId); found != bySource.end() && (size_t) part < found->second.size())
        found->second[(size_t) part].pass = pass;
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
        entry.pass = pass;
        return entry.id;
    }

    constexpr size_t capacity = (size_t) -(int64_t) lowestId;
    if (inUse.size() >= capacity)
        throw std::length_error ("too many expanded notes");

    while (inUse.count (nextId) != 0)
        nextId = nextId <= lowestId ? -1 : nextId - 1;

    const int id = nextId;
    nextId = nextId <= lowestId ? -1 : nextId - 1;
    inUse.emplace (id, std::make_pair (sourceId, part));
    entry = { id, pass };
    return id;
}

} // namespace glimmerkey::model
