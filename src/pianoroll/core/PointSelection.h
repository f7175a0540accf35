#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <utility>

namespace glimmerkey::pianoroll
{
/** An ordered set of (note id, index) pairs: selected pitch points or curve segments, ordered by
    note id, then index. */
class PointSelection
{
public:
    using Entry = std::pair<int, int>;
    using Entries = std::set<Entry>;

    bool insert (int noteId, int index) { return changed (entries.insert ({ noteId, index }).second); }
    bool erase (int noteId, int index) { return changed (entries.erase ({ noteId, index }) > 0); }
    void clear() noexcept
    {
        changed (! entries.empty());
        entries.clear();
    }
    bool contains (int noteId, int index) const { return entries.count ({ noteId, index }) > 0; }
    bool empty() const noexcept { return entries.empty(); }
    std::size_t size() const noexcept { return entries.size(); }
    Entries::const_iterator begin() const noexcept { return entries.begin(); }
    Entries::const_iterator end() const noexcept { return entries.end(); }

    /** The entries of one note: [first, last) in iteration order. */
    std::pair<Entries::const_iterator, Entries::const_iterator> ofNote (int noteId) const
    {
        return { entries.lower_bound ({ noteId, -2147483647 - 1 }), entries.lower_bound ({ noteId + 1, -2147483647 - 1 }) };
    }

    /** Whether any point of the note is selected (one search, however many are). */
    bool hasPointsOf (int noteId) const
    {
        const auto first = entries.lower_bound ({ noteId, -2147483647 - 1 });
        return first != entries.end() && first->first == noteId;
    }

    /** Changes whenever the entries do (a copy takes the stamp of what it copied): what reads the
        selection on every layout compares this instead of the entries. No two different contents
        ever share a stamp. */
    std::uint64_t changeStamp() const noexcept { return stamp; }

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

    Entries entries;
    std::uint64_t stamp = 0; ///< 0: empty since made
};
} // namespace glimmerkey::pianoroll
