#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
/** An ordered set of note ids (the selection, duplicate marks). */
class NoteIdSet
{
public:
    using Ids = std::set<int>;

    NoteIdSet() = default;
    NoteIdSet (std::initializer_list<int> ids) : ids (ids), stamp (nextStamp()) {}

    bool insert (int id) { return changed (ids.insert (id).second); }
    /** The ids become exactly `other`'s, taken over without copying (the thousands of notes an
        edit just made). */
    void assign (Ids&& other)
    {
        const bool same = other == ids;
        ids = std::move (other);
        changed (! same);
    }
    bool erase (int id) { return changed (ids.erase (id) > 0); }
    void clear() noexcept
    {
        changed (! ids.empty());
        ids.clear();
    }
    bool contains (int id) const { return ids.count (id) > 0; }
    bool empty() const noexcept { return ids.empty(); }
    std::size_t size() const noexcept { return ids.size(); }
    Ids::const_iterator begin() const noexcept { return ids.begin(); }
    Ids::const_iterator end() const noexcept { return ids.end(); }
    const Ids& asSet() const noexcept { return ids; }

    /** The ids in ascending order. */
    std::vector<int> toVector() const { return { ids.begin(), ids.end() }; }

    /** Changes whenever the ids do (a copy takes the stamp of what it copied): what reads the
        set every tick compares this instead of the ids. No two different contents ever share a
        stamp. */
    std::uint64_t changeStamp() const noexcept { return stamp; }

    bool operator== (const NoteIdSet& other) const { return ids == other.ids; }
    bool operator!= (const NoteIdSet& other) const { return ids != other.ids; }

private:
    static std::uint64_t nextStamp() noexcept
    {
        static std::atomic<std::uint64_t> last { 0 };
        return ++last;
    }
    bool changed (bool didChange) noexcept
    {
        if (didChange)
            stamp = nextStamp();
        return didChange;
    }

    Ids ids;
    std::uint64_t stamp = 0; ///< 0: empty since made
};
} // namespace glimmerkey::pianoroll
