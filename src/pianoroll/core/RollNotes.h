#pragma once

#include "model/NoteData.h"
#include "model/sequence/NoteCellList.h"
#include "pianoroll/core/RowMask.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The roll's read-only copy of the edited sketch's notes, in the model's order.

    The notes are the model's own immutable cells, shared, not copied: a refresh takes the model's
    cell list and looks again only at the notes whose cell changed (their rows, their place in the
    id index), skipping the chunks the two lists share. Every painter, hit test and measure of the
    roll reads this list, through plain pointers to the cells the list holds. */
class RollNotes
{
public:
    using Cell = std::shared_ptr<const model::NoteData>;
    using Cells = std::vector<Cell>;
    using SharedCells = std::shared_ptr<const model::NoteCellList>;

    /** Walks the notes in model order. */
    class Iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = model::NoteData;
        using difference_type = std::ptrdiff_t;
        using pointer = const model::NoteData*;
        using reference = const model::NoteData&;

        Iterator() noexcept = default;
        explicit Iterator (const model::NoteData* const* at) noexcept : position (at) {}
        reference operator*() const noexcept { return **position; }
        pointer operator->() const noexcept { return *position; }
        Iterator& operator++() noexcept { ++position; return *this; }
        Iterator operator++ (int) noexcept { auto old = *this; ++position; return old; }
        Iterator& operator--() noexcept { --position; return *this; }
        Iterator& operator+= (difference_type n) noexcept { position += n; return *this; }
        friend Iterator operator+ (Iterator it, difference_type n) noexcept { return it += n; }
        friend difference_type operator- (Iterator a, Iterator b) noexcept { return a.position - b.position; }
        friend bool operator== (Iterator a, Iterator b) noexcept { return a.position == b.position; }
        friend bool operator!= (Iterator a, Iterator b) noexcept { return a.position != b.position; }

    private:
        const model::NoteData* const* position = nullptr;
    };

    std::size_t size() const noexcept { return notes.size(); }
    bool empty() const noexcept { return notes.empty(); }
    const model::NoteData& operator[] (std::size_t index) const noexcept { return *notes[index]; }
    Iterator begin() const noexcept { return Iterator (notes.data()); }
    Iterator end() const noexcept { return Iterator (notes.data() + notes.size()); }

    /** The first note with that id, or null. O(log n), allocation-free. */
    const model::NoteData* findById (int id) const noexcept;
    /** Index of the first note with that id, -1 when absent. */
    int indexOf (int id) const noexcept;

    /** Rows the notes touch: note number, note number + micro pitch and every pitch point, each
        rounded half away from zero and held to 0..127. */
    const RowMask& rowsInUse() const noexcept { return rows; }
    /** The rows one note touches. */
    static RowMask rowsOf (const model::NoteData& note) noexcept;

    /** How many notes have pitch LFOs (what draws LFO controls looks at no other note). */
    std::size_t pitchLfoNoteCount() const noexcept { return lfoNotes; }

    /** The largest note end (start + length), at least 0; non-finite ends are skipped. */
    double contentEnd() const noexcept { return totals.end; }
    /** The same of the notes that are not ghosted. */
    double audibleContentEnd() const noexcept { return totals.audibleEnd; }
    /** How many notes are soloed. */
    int soloCount() const noexcept { return totals.solos; }

    /** Where a take-in runs: the window's thread shares a big one among the model's helpers; a
        job's thread leaves them to the edits that wait for them (one run holds them all). */
    enum class Helpers
    {
        shared,
        none
    };
    /** Takes a new cell list; notes whose cell is the one already held are not looked at again.
        When it runs out of memory part way, the list is left empty (no note of the new list held
        half taken in) and the next take-in makes it whole. */
    void assign (SharedCells newCells, Helpers helpers = Helpers::shared);
    /** Takes a plain list of cells (a list made outside the model). */
    void assign (const Cells& newCells);
    void clear();

    /** Changes whenever the notes do (a copy takes the stamp of what it copied; an empty list
        made and never filled is 0): what measures every note at each paint or hover keeps its
        answer under this stamp. No two different contents share a stamp. */
    std::uint64_t changeStamp() const noexcept { return stamp; }
    /** Changes whenever the notes' ids may have (a note added, taken away or given another id),
        and not when only their contents moved (a drag's step): what keeps the ids of an earlier
        look copies them again only then. No two different sets of ids share a stamp. */
    std::uint64_t idsStamp() const noexcept { return idStamp; }
    /** The notes' ids, ascending (a duplicated id once per note), copied into `out`: a plain copy
        of the id index, neither a walk over the notes nor a sort. */
    void copyIdsAscending (std::vector<int>& out) const;

    /** How many notes the last refresh looked at: those of the chunks of cells it took anew.
        What a refresh costs follows the cells that changed, not the length of the sketch. */
    std::size_t notesLookedAtLastRefresh() const noexcept { return lookedAt; }

    /** The cell list itself (what a copy for a dialog's cancel snapshot shares). */
    const SharedCells& sharedCells() const noexcept { return cells; }
    /** The notes as pointers into the cells, in model order (a reader that walks every note
        without copying one). */
    const std::vector<const model::NoteData*>& pointers() const noexcept { return notes; }
    /** A plain copy of the notes (dialogs that edit a working copy). */
    std::vector<model::NoteData> toVector() const;

private:
    /** What the timeline, the timer and the row shading ask of the notes, kept per chunk of the
        cell list: a refresh sums again only the chunks whose cells changed and then adds up the
        chunks, so neither asking nor a one-note refresh walks every note. */
    struct ChunkSummary
    {
        double end = 0.0, audibleEnd = 0.0;
        int solos = 0;
        RowMask rows;
        std::size_t lfoNotes = 0;

        void add (const model::NoteData& note, const RowMask& noteRows, bool hasLfo) noexcept;
        void add (const ChunkSummary& other) noexcept;
    };

    struct IdEntry
    {
        int id;
        int index;
    };

    /** Takes chunk `chunk` of `after` in place of what `before` held there (`shared`: the same
        chunk, whose notes are only summed again); true when a note there has another id. */
    bool refreshChunk (const model::NoteCellList& before, const model::NoteCellList& after, std::size_t chunk, bool shared) noexcept;
    /** The work of assign(), which may leave the list half taken in when it throws. */
    void takeIn (SharedCells newCells, Helpers helpers);
    void rebuildIdIndex();

    SharedCells cells;
    std::vector<const model::NoteData*> notes; ///< the notes of `cells`, which keeps them alive
    std::vector<RowMask> noteRows;
    std::vector<char> noteHasLfo; ///< parallel to the cells: the note has pitch LFOs
    /** Parallel to the cells: each note's id, so that telling whether ids moved reads this list
        in order rather than every replaced note's old cell. */
    std::vector<int> noteIds;
    std::size_t lfoNotes = 0;
    std::vector<IdEntry> byId;
    RowMask rows;
    std::vector<ChunkSummary> chunkSummaries;
    ChunkSummary totals;
    std::vector<std::size_t> chunksToRefresh; ///< kept between refreshes for its storage
    std::size_t lookedAt = 0;
    std::uint64_t stamp = 0;
    std::uint64_t idStamp = 0;
};
} // namespace glimmerkey::pianoroll
