#pragma once

#include <set>
#include <vector>

namespace glimmerkey::pianoroll
{
/** An ordered set of note ids (the selection, duplicate marks). */
class NoteIdSet
{
public:
    using Ids = std::set<int>;

    NoteIdSet() = default;
    NoteIdSet (std::initializer_list<int> ids) : ids (ids) {}

    bool insert (int id) { return ids.insert (id).second; }
    bool erase (int id) { return ids.erase (id) > 0; }
    void clear() noexcept { ids.clear(); }
    bool contains (int id) const { return ids.count (id) > 0; }
    bool empty() const noexcept { return ids.empty(); }
    std::size_t size() const noexcept { return ids.size(); }
    Ids::const_iterator begin() const noexcept { return ids.begin(); }
    Ids::const_iterator end() const noexcept { return ids.end(); }
    const Ids& asSet() const noexcept { return ids; }

    /** The ids in ascending order. */
    std::vector<int> toVector() const { return { ids.begin(), ids.end() }; }

    bool operator== (const NoteIdSet& other) const { return ids == other.ids; }
    bool operator!= (const NoteIdSet& other) const { return ids != other.ids; }

private:
    Ids ids;
};
} // namespace glimmerkey::pianoroll
