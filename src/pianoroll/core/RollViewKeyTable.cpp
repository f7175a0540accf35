/*
 * Runs the entries in the order they were added, so a later one may overwrite what an earlier one
 * wrote; an entry with an empty function is skipped in that direction.
 */
#include "pianoroll/core/RollViewKeyTable.h"

namespace glimmerkey::pianoroll
{
void RollViewKeyTable::add (const char* name, Apply applyFn, Store storeFn)
{
    // Only the pointer is kept, so the name's characters must outlive the table.
    entries.push_back ({ name, std::move (applyFn), std::move (storeFn) });
}

void RollViewKeyTable::apply (const RollContext& context, const processor::state::ViewStateValues& mirror) const
{
    for (const auto& e : entries)
        if (e.apply)
            e.apply (context, mirror);
}

void RollViewKeyTable::store (const RollContext& context, processor::state::ViewStateValues& mirror) const
{
    for (const auto& e : entries)
        if (e.store)
            e.store (context, mirror);
}

std::vector<const char*> RollViewKeyTable::names() const
{
    std::vector<const char*> out;
    for (const auto& e : entries)
        out.push_back (e.name);
    return out;
}
} // namespace glimmerkey::pianoroll
