#include "model/ExpandedNoteIds.h"

#include <stdexcept>

namespace glimmerkey::model
{

void ExpandedNoteIds::endPass()
{
    for (auto it = ids.begin(); it != ids.end();)
    {
        if (it->second.pass != pass)
        {
            inUse.erase (it->second.id);
            it = ids.erase (it);
        }
        else
        {
            ++it;
        }
    }
}

void ExpandedNoteIds::keep (int id) noexcept
{
    const auto owner = inUse.find (id);
    if (owner == inUse.end())
        return;
    if (auto found = ids.find (owner->second); found != ids.end())
        found->second.pass = pass;
}

int ExpandedNoteIds::idFor (int sourceId, int part)
{
    const auto key = std::make_pair (sourceId, part);
    if (auto found = ids.find (key); found != ids.end())
    {
        found->second.pass = pass;
        return found->second.id;
    }

    constexpr size_t capacity = (size_t) -(int64_t) lowestId;
    if (inUse.size() >= capacity)
        throw std::length_error ("too many expanded notes");

    while (inUse.count (nextId) != 0)
        nextId = nextId <= lowestId ? -1 : nextId - 1;

    const int id = nextId;
    nextId = nextId <= lowestId ? -1 : nextId - 1;
    inUse.emplace (id, key);
    ids.emplace (key, Entry { id, pass });
    return id;
}

} // namespace glimmerkey::model
