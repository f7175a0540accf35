#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace glimmerkey::model
{
/** Playback ids for notes copied out of patterns (flattened clips, a bound pattern), kept from one
    rebuild to the next: the same (clip id, pass, source note id) gets the same id while it keeps
    being produced. Each rebuild belongs to a scope (note clips, trigger clips, bound pattern);
    keys of a scope that its latest rebuild did not produce are dropped, so the map never grows
    past what plays. Ids stay in 1..2^19-1, clear of the range of expanded chopped notes, and an
    id is not handed out again until the counter wraps past it. */
class ArrangementIdMap
{
public:
    static constexpr int highestId = (1 << 19) - 1;

    enum Scope
    {
        noteClips = 0,
        triggerClips = 1,
        boundPattern = 2
    };

    /** Starts a rebuild of `scope`. */
    void beginPass (Scope scope) noexcept;

    /** The id for a key in the current pass (clip id -1 and the pattern id as pass for a bound pattern). */
    int idFor (int clipId, int pass, int sourceNoteId);

    /** Ends the rebuild: keys of its scope that it did not use are dropped. */
    void endPass();

    std::size_t size() const noexcept { return ids.size(); }
    int nextPlaybackId() const noexcept { return nextId; }

private:
    using Key = std::tuple<int, int, int>;

    struct KeyHash
    {
        std::size_t operator() (const Key& key) const noexcept
        {
            const auto [clip, passIndex, note] = key;
            std::uint64_t h = (std::uint64_t) (std::uint32_t) clip * 0x9e3779b97f4a7c15ull;
            h = (h ^ (std::uint32_t) passIndex) * 0xff51afd7ed558ccdull;
            h = (h ^ (std::uint32_t) note) * 0xc4ceb9fe1a85ec53ull;
            return (std::size_t) (h ^ (h >> 29));
        }
    };

    struct Entry
    {
        int id = 0;
        int scope = 0;
        std::uint64_t pass = 0;
    };

    std::unordered_map<Key, Entry, KeyHash> ids;
    std::unordered_set<int> inUse;
    int nextId = 1;
    std::uint64_t pass = 0;
    int currentScope = 0;
};
} // namespace glimmerkey::model
