#pragma once

#include <functional>
#include <vector>

namespace glimmerkey::processor::state
{
class ViewStateValues;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's window-only saved values, by folder: each entry copies its folder's values from the
    view-state mirror into the roll and back. A folder declares its keys with the view-state schema
    (ViewStateSchema::declare, once per process: its registration runs when the window's parts are
    registered) and adds one entry here; no list in the processor or the state writer changes. */
class RollViewKeyTable
{
public:
    using Apply = std::function<void (const RollContext&, const processor::state::ViewStateValues&)>;
    using Store = std::function<void (const RollContext&, processor::state::ViewStateValues&)>;

    /** Adds a folder's entry after those added before; `name` says whose it is. */
    void add (const char* name, Apply apply, Store store);
    void apply (const RollContext& context, const processor::state::ViewStateValues& mirror) const;
    void store (const RollContext& context, processor::state::ViewStateValues& mirror) const;
    std::vector<const char*> names() const;

private:
    struct Entry
    {
        const char* name;
        Apply apply;
        Store store;
    };
    std::vector<Entry> entries;
};
} // namespace glimmerkey::pianoroll
