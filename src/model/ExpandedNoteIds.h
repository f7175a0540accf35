#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>
#include <utility>

namespace glimmerkey::model
{

/** Hands out playback ids for the notes a chopped note expands into.

    Sequence notes have positive ids. Expanded notes get ids from their own range, -1 down to
    -2^19, so they never collide with a sequence id or with each other. Because a negative id
    masked to its low 20 bits lands in 2^19..2^20-1, the masked ids stay apart from sequence ids
    below 2^19 as well, which keeps the trigger lane bits (bit 20 and up) free.

    The same (source note id, part) keeps its id from one expansion to the next for as long as it
    is produced in every pass, so the playback engine can follow a voice across snapshots. Part 0
    is the lead-in, part 1 the tail and part 2 + k the k-th slice. */
class ExpandedNoteIds
{
public:
    static constexpr int lowestId = -(1 << 19);

    /** Starts an expansion pass; ids not asked for again before endPass() are freed. */
    void beginPass() noexcept { ++pass; }
    void endPass();

    /** The id of one part of an expanded note. */
    int idFor (int sourceId, int part);
    /** Keeps an id handed out before in use for this pass too (a note expanded earlier and played
        again as it was); an id this class did not hand out is ignored. */
    void keep (int id) noexcept;

    size_t size() const noexcept { return inUse.size(); }

private:
    /** One part's id (0 = none) and the last pass that asked for it. */
    struct Entry
    {
        int id = 0;
        uint64_t pass = 0;
    };
    using Parts = std::vector<Entry>;

    /** The parts of a source, created on demand. */
    Parts& partsOf (int sourceId);

    /** Per source id, its parts by part number: a chopped note's parts are asked for one after
        the other, so they sit together. */
    std::unordered_map<int, Parts> bySource;
    /** Every id handed out, with the (source id, part) it was handed out for. */
    std::unordered_map<int, std::pair<int, int>> inUse;
    int lastSourceId = 0;
    Parts* lastParts = nullptr; ///< bySource's entry of lastSourceId (nodes keep their place)
    int nextId = -1;
    uint64_t pass = 0;
};

} // namespace glimmerkey::model
