#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimmerkey::model
{
/** Playback ids for notes copied out of patterns (flattened clips, a bound pattern), kept from one
    rebuild to the next: the same (clip id, pass, source note id) gets the same id while it keeps
    being produced. Each rebuild belongs to a scope (note clips, trigger clips, bound pattern);
    keys of a scope that its latest rebuild did not produce are dropped, so the map never grows
    past what plays. Ids stay in 1..2^19-1, clear of the range of expanded chopped notes, and an
    id is not handed out again until the counter wraps past it.

    Rebuilds ask for tens of thousands of keys, mostly the same keys in the same order as the time
    before. So the keys are kept in a flat list in the order they were first asked for, and a key
    is looked for first right after the one asked for before it; a flat open-addressing table
    (linear probing) finds the others. The ids in use are a bit set. A rebuild whose keys are all
    known allocates nothing. */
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

    std::size_t size() const noexcept { return entries.size(); }
    int nextPlaybackId() const noexcept { return nextId; }

private:
    struct Entry
    {
        int clip = 0;
        int passIndex = 0;
        int note = 0;
        int id = 0;
        std::uint32_t pass = 0; ///< the rebuild that last used the key (only compared for equality)
        int scope = 0;

        bool hasKey (int c, int p, int n) const noexcept { return clip == c && passIndex == p && note == n; }
    };

    static std::size_t hashKey (int clip, int passIndex, int note) noexcept;
    /** The table slot holding the key's entry, or the empty slot where it belongs. */
    std::size_t findSlot (int clip, int passIndex, int note) const noexcept;
    /** Indexes every entry in a table of `size` slots (a power of two). */
    void rebuildTable (std::size_t size);
    int takeFreeId();
    bool isIdInUse (int id) const noexcept { return ((idBits[(std::size_t) id >> 6] >> (id & 63)) & 1u) != 0; }
    void markId (int id, bool inUse) noexcept;
    int use (Entry& entry, std::size_t index) noexcept;

    std::vector<Entry> entries;       ///< in the order their keys were first asked for
    std::vector<std::uint32_t> table; ///< entry index + 1, 0 when empty; a power of two, at most half full
    std::vector<std::uint64_t> idBits;
    std::size_t cursor = 0; ///< the entry after the one the previous call used
    std::size_t idsInUse = 0;
    int nextId = 1;
    std::uint32_t pass = 0;
    int currentScope = 0;
};
} // namespace glimmerkey::model
