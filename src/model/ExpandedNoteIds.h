#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace glimmerkey::model
{

/** Hands out playback ids for the notes a chopped note expands into.

    Sequence notes have positive ids. Expanded notes get ids from their own range, -1 down to
    -2^19, so they never collide with a sequence id or with each other. Because a negative id
    masked to its low 20 bits lands in 2^19..2^20-1, the masked ids stay apart from sequence ids
    below 2^19 as well, which keeps the trigger lane bits (bit 20 and up) free.

    The same (source note id, part) keeps its id from one expansion to the next for as long as it
    is produced in every pass, so the playback engine can follow a voice across snapshots. Part 0
    is the lead-in, part 1 the tail and part 2 + k the k-th slice.

    The range holds `capacity` ids. A pass that asks for more (an edit that chops more notes than
    can play) gets none for the rest and ranOut() says so: such an expansion must not be played.
    Nothing is thrown, so the pass ends as usual. */
class ExpandedNoteIds
{
public:
    static constexpr int lowestId = -(1 << 19);
    /** How many ids the range holds: the most chopped parts that can play at once. */
    static constexpr size_t capacity = (size_t) -(int64_t) lowestId;

    /** The ids a pass may hand out: `capacity`, unless a test asked for fewer (a test of what
        happens at the limit then chops hundreds of parts, not half a million). */
    static size_t usableIds() noexcept;
    /** For tests: at most `ids` in use at once (0: the whole range again). */
    static void limitForTesting (size_t ids) noexcept;

    /** Starts an expansion pass; ids not asked for again before endPass() are freed. */
    void beginPass() noexcept
    {
        ++pass;
        touched = 0;
        withoutId = 0;
    }
    void endPass();

    /** The id of one part of an expanded note; 0 when every id is taken. */
    int idFor (int sourceId, int part);
    /** Whether this pass asked for more ids than there are: its expansion must not be played. */
    bool ranOut() const noexcept { return withoutId > 0; }
    /** The ids this pass asked for, those it did not get included. */
    size_t askedThisPass() const noexcept { return touched + withoutId; }
    /** Keeps an id handed out before in use for this pass too (a note expanded earlier and played
        again as it was); an id this class did not hand out is ignored. */
    void keep (int id) noexcept;

    size_t size() const noexcept { return used; }

private:
    /** One part's id (0 = none) and the last pass that asked for it. */
    struct Entry
    {
        int id = 0;
        uint64_t pass = 0;
    };
    using Parts = std::vector<Entry>;

    /** Whose id a slot (-id - 1) is; part < 0 while the slot is free. */
    struct Owner
    {
        int sourceId = 0;
        int part = -1;
    };

    /** The parts of a source, created on demand. */
    Parts& partsOf (int sourceId);
    /** Marks an entry as asked for in this pass. */
    void touch (Entry& entry) noexcept
    {
        if (entry.pass != pass)
        {
            entry.pass = pass;
            ++touched;
        }
    }
    static size_t slotOf (int id) noexcept { return (size_t) (-(int64_t) id - 1); }
    bool isTaken (int id) const noexcept { return slotOf (id) < owners.size() && owners[slotOf (id)].part >= 0; }

    /** Per source id, its parts by part number: a chopped note's parts are asked for one after
        the other, so they sit together. */
    std::unordered_map<int, Parts> bySource;
    /** Every id handed out, by slot, with the (source id, part) it was handed out for. Ids are
        handed out counting down, so the table grows only as far as the lowest id so far (at most
        2^19 slots): a new id costs no allocation of its own, as a hash node would. */
    std::vector<Owner> owners;
    size_t used = 0;    ///< ids in use
    size_t touched = 0; ///< ids in use asked for in this pass: when all are, endPass frees none
    size_t withoutId = 0; ///< parts this pass asked an id for when none was left
    int lastSourceId = 0;
    Parts* lastParts = nullptr; ///< bySource's entry of lastSourceId (nodes keep their place)
    int nextId = -1;
    uint64_t pass = 0;
};

} // namespace glimmerkey::model
