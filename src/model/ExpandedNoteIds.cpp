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
    inUse.insert (id);
    ids.emplace (key, Entry { id, pass });
    return id;
}

} // namespace glimmerkey::model
