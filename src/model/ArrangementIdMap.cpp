#include "model/ArrangementIdMap.h"

namespace glimmerkey::model
{
void ArrangementIdMap::beginPass (Scope scope) noexcept
{
    ++pass;
    currentScope = scope;
}

int ArrangementIdMap::idFor (int clipId, int passIndex, int sourceNoteId)
{
    auto [it, inserted] = ids.try_emplace (Key { clipId, passIndex, sourceNoteId });
    if (inserted && inUse.size() >= (std::size_t) highestId)
    {
        it->second.id = 0; // every id is taken: nothing stable is left to hand out
    }
    else if (inserted)
    {
        // Skip ids still held by other keys once the counter has wrapped.
        while (inUse.count (nextId) != 0)
            nextId = nextId >= highestId ? 1 : nextId + 1;

        it->second.id = nextId;
        inUse.insert (nextId);
        nextId = nextId >= highestId ? 1 : nextId + 1;
    }
    it->second.scope = currentScope;
    it->second.pass = pass;
    return it->second.id;
}

void ArrangementIdMap::endPass()
{
    for (auto it = ids.begin(); it != ids.end();)
    {
        if (it->second.scope == currentScope && it->second.pass != pass)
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
} // namespace glimmerkey::model
