#pragma once

#include "model/ChoppedPartsMemo.h"
#include "model/NoteData.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace glimmerkey::model
{

/** The parts a chopped note plays: the first `count` records. The records after them are room
    kept for a later expansion of another size to refill; nothing plays or reads them. */
struct ExpandedParts
{
    std::vector<NoteData> records;
    std::size_t count = 0;
    /** What the writes over the records left in them (written only while no list holds them). */
    ChoppedPartsMemo memo;

    const NoteData* begin() const noexcept { return records.data(); }
    const NoteData* end() const noexcept { return records.data() + count; }
};

/** The notes one snapshot plays, in list order, read through pointers so that consecutive snapshots
    share every note an edit left alone; with the two look-ups playback needs, built when the list
    is made: the notes by id and the notes by start beat.

    Immutable once published: the audio thread reads it without locking or allocating. */
class PublishedNoteList
{
public:
    /** Position of a note in the list, in the index sorted by id. */
    struct IdIndexEntry
    {
        int id = 0;
        int index = 0;
    };

    /** Position of a note in the list, in the order sorted by start beat. */
    struct StartKey
    {
        double start = 0.0;
        int index = 0;
    };

    /** Walks the notes in list order. */
    class Iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = NoteData;
        using difference_type = std::ptrdiff_t;
        using pointer = const NoteData*;
        using reference = const NoteData&;

        Iterator() noexcept = default;
        explicit Iterator (const NoteData* const* at) noexcept : position (at) {}

        reference operator*() const noexcept { return **position; }
        pointer operator->() const noexcept { return *position; }
        reference operator[] (difference_type n) const noexcept { return *position[n]; }
        Iterator& operator++() noexcept { ++position; return *this; }
        Iterator operator++ (int) noexcept { auto old = *this; ++position; return old; }
        Iterator& operator--() noexcept { --position; return *this; }
        Iterator operator-- (int) noexcept { auto old = *this; --position; return old; }
        Iterator& operator+= (difference_type n) noexcept { position += n; return *this; }
        Iterator& operator-= (difference_type n) noexcept { position -= n; return *this; }
        friend Iterator operator+ (Iterator it, difference_type n) noexcept { return it += n; }
        friend Iterator operator+ (difference_type n, Iterator it) noexcept { return it += n; }
        friend Iterator operator- (Iterator it, difference_type n) noexcept { return it -= n; }
        friend difference_type operator- (Iterator a, Iterator b) noexcept { return a.position - b.position; }
        friend bool operator== (Iterator a, Iterator b) noexcept { return a.position == b.position; }
        friend bool operator!= (Iterator a, Iterator b) noexcept { return a.position != b.position; }
        friend bool operator< (Iterator a, Iterator b) noexcept { return a.position < b.position; }
        friend bool operator> (Iterator a, Iterator b) noexcept { return a.position > b.position; }
        friend bool operator<= (Iterator a, Iterator b) noexcept { return a.position <= b.position; }
        friend bool operator>= (Iterator a, Iterator b) noexcept { return a.position >= b.position; }

    private:
        const NoteData* const* position = nullptr;
    };

    PublishedNoteList() = default;

    //==============================================================================
    std::size_t size() const noexcept { return refs.size(); }
    bool empty() const noexcept { return refs.empty(); }
    const NoteData& operator[] (std::size_t index) const noexcept { return *refs[index]; }
    const NoteData& front() const noexcept { return *refs.front(); }
    const NoteData& back() const noexcept { return *refs.back(); }
    Iterator begin() const noexcept { return Iterator (refs.data()); }
    Iterator end() const noexcept { return Iterator (refs.data() + refs.size()); }

    /** The playing note with that id (the first in list order for a duplicate id), or null.
        O(log n), allocation-free. */
    const NoteData* findById (int id) const noexcept;
    /** Index of the note with that id, -1 when absent. O(log n), allocation-free. */
    int indexOfId (int id) const noexcept;
    /** Indices, ascending, of the notes that start at or after `from` and before `to`; writes at most
        `capacity` of them and returns how many. O(log n + found), allocation-free. */
    int notesStartingIn (double from, double to, int* out, int capacity) const noexcept;

    /** The notes sorted by id (then list order). */
    const std::vector<IdIndexEntry>& idIndex() const noexcept { return byId; }
    /** The notes sorted by start beat (then list order). */
    const std::vector<StartKey>& startOrder() const noexcept { return byStart; }

    /** A copy of the notes (message thread, tests). */
    std::vector<NoteData> toVector() const;

    /** A list over notes that must outlive it (offline use, tests): pointers, index and order are
        built here, which allocates. */
    static PublishedNoteList referencing (const std::vector<NoteData>& notes);

private:
    friend class PublishedNoteListBuilder;

    std::vector<const NoteData*> refs;
    std::vector<IdIndexEntry> byId;
    std::vector<StartKey> byStart;
    /** What keeps the notes alive: the sequence's cells or a state's list (null for referencing()),
        and the expansions of the chopped notes among them. */
    std::shared_ptr<const void> owner;
    std::vector<std::shared_ptr<const ExpandedParts>> expansions;
};

} // namespace glimmerkey::model
