#pragma once

#include "model/NoteData.h"
#include "model/sequence/NoteCellList.h"
#include "model/sequence/NoteListChange.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace glimmerkey::model
{

/** The notes of one sequence in list order, with their id counters, and the immutable cells that
    hand them on to snapshots and undo entries.

    Notes are edited in place in a plain list. Each note is also held in a shared, immutable cell;
    published snapshots and undo entries share those cells, so a note nobody edited exists once
    however many snapshots and history steps hold it. Every write goes through this class, which
    takes away the cell of each note it hands out for writing: the next call of currentCells()
    copies only those notes into new cells. A cell taken away is kept in droppedCells() for the
    publisher, since a published snapshot may still read it. Not thread-safe: the sequence's mutex
    guards it.

    Notes are found by id through an index made at the first look-up after the list changed
    shape, so an edit of thousands of notes one id at a time finds each at once. A note handed out
    for writing may have its id changed until the next look-up (which then sees it), not later.

    A note may also be held by a cell alone (shareCellAt): the list's copy of it is brought up to
    the cell only when the list is read or written, so a store that follows another place for
    place and is only published (a merge heard over the sketch) costs a pointer per changed note,
    never a copy of its curves. */
class NoteStore
{
public:
    using NoteList = std::vector<NoteData>;
    using Cell = std::shared_ptr<const NoteData>;
    using Cells = std::vector<Cell>;
    /** The cells as one immutable list; lists made one after the other share their unchanged
        chunks. */
    using SharedCells = std::shared_ptr<const NoteCellList>;

    NoteStore();

    //==============================================================================
    // Reading

    /** Throws std::bad_alloc without the memory to bring notes held by their cell alone into
        the list. */
    const NoteList& notes() const
    {
        catchUp();
        return list;
    }
    std::size_t size() const noexcept { return list.size(); }
    /** Room for this many notes, so that appending thousands moves the list once at most. */
    void reserve (std::size_t notes);
    bool empty() const noexcept { return list.empty(); }
    /** The first note with the id, or null. */
    const NoteData* find (int id) const;

    /** Every note in its cell, in list order; only notes written since the last call are copied.
        Valid until the next write. */
    const Cells& currentCells();
    /** Per note of currentCells(): whether it is chopped (so a reader need not visit the note). */
    const std::vector<char>& choppedFlags() const noexcept { return chopped; }
    /** currentCells() as a list of its own, for undo entries and the roll: the same list until the
        next write. The next list shares the chunks of this one that no write touched, as long as
        someone still holds this one. */
    SharedCells cells();

    /** While set, a note written since its cell was made that comes out equal to the note at its
        place in `base` takes that cell again at the next currentCells() instead of a copy: a drag
        over every selected note that puts them back where they were at its press (a click, a
        pointer brought back) then holds no second copy of them beside the undo step's. Null
        ends it. */
    void shareEqualCellsOf (SharedCells base) noexcept { equalCellsBase = std::move (base); }

    /** Cells taken away from notes since the last call, which snapshots may still read; the caller
        keeps them alive as long as those snapshots live. */
    void takeDroppedCells (Cells& into);
    /** Dropped cells no snapshot reads any more: the next cells are made by refilling those that
        nobody else holds by then (a drag that rewrites thousands of notes per step then reuses
        the notes' memory instead of freeing and allocating it again). At most about one cell per
        note is kept. */
    void keepForReuse (Cells&& cells);
    /** The cells kept for reuse go, freed on the release thread: after an edit of a whole big
        sketch they are a whole copy of its notes, which a store at rest has no use for. False,
        keeping them, without the memory to hand them over. */
    bool letReusableCellsGo() noexcept;

    //==============================================================================
    // Writing (each takes the cells of the notes it may change away)

    /** The first note with the id, to be changed in place; null when absent. */
    NoteData* edit (int id);
    /** The first note with the id that `match` accepts, to be changed in place; null when none. */
    template <typename Match>
    NoteData* editFirstWithId (int id, Match&& match)
    {
        catchUp();
        const std::size_t first = indexOf (id);
        for (std::size_t i = first; i < list.size(); ++i)
        {
            if (list[i].id == id && match (static_cast<const NoteData&> (list[i])))
                return &editAt (i);
            if (! duplicateIds)
                break; // the first note with the id was the only one
        }
        return nullptr;
    }
    NoteData& editAt (std::size_t index);
    /** `write (NoteData&)` changes the note at the index in place; a note that comes out equal to
        its cell keeps the cell. Returns whether the note changed (or had no cell to compare). */
    template <typename Write>
    bool rewriteAt (std::size_t index, Write&& write)
    {
        catchUp();
        const int id = list[index].id;
        try
        {
            write (list[index]);
            if (list[index].id != id)
                idsChanged();
            if (working[index] != nullptr && *working[index] == list[index])
                return false;
            dropCell (index);
            return true;
        }
        catch (...)
        {
            // The write may have changed the note before it ran short (retimed it, then asked
            // for room for its points), or dropCell found no room after it: the note's cell no
            // longer stands for it, so the refusal's put-back gives the note its cell back
            // instead of keeping the half-written note.
            if (list[index].id != id)
                idsChanged();
            letGoOfCell (index);
            throw;
        }
    }
    /** `write (NoteData&)` changes the first note with the id in place, as rewriteAt does: a
        note the write leaves as it was keeps its cell, so an edit that sets a note to what it
        already holds (a drag step that has not moved yet, over every selected note) copies
        nothing. -1 when no note has the id, else whether it changed. */
    template <typename Write>
    int rewriteFirst (int id, Write&& write)
    {
        const std::size_t index = indexOf (id);
        if (index >= list.size())
            return -1;
        return rewriteAt (index, write) ? 1 : 0;
    }
    /** A cell holding a copy of the note, as the store makes them; any thread may make one, for
        adoptAt. */
    static Cell makeCell (const NoteData& note);
    /** The note at the index becomes `note`, swapped in (`note` comes back holding the note it
        replaced), and `cell`, made by makeCell from an equal note, becomes its cell: a note
        rewritten on another thread is published without being copied again here. */
    void adoptAt (std::size_t index, NoteData& note, Cell cell);
    /** The note at the index becomes the cell's note, which stays shared: the list's own copy is
        written only once something reads or writes the notes. The cell must stay unchanged. */
    void shareCellAt (std::size_t index, Cell cell);
    /** Room for shareCellAt to take `count` cells without allocating, so that a set of them is
        taken whole or, without the memory, not at all. */
    void reserveForSharedCells (std::size_t count);
    /** Calls `change (NoteData&)` on every note; it returns whether it changed the note. Returns
        whether any changed. */
    template <typename Change>
    bool editEach (Change&& change)
    {
        catchUp();
        bool any = false;
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            const int id = list[i].id;
            if (change (list[i]))
            {
                dropCell (i);
                any = true;
            }
            if (list[i].id != id)
                idsChanged();
        }
        return any;
    }

    /** Appends a note as given (its id included); returns the stored note. */
    NoteData& append (NoteData note);
    /** append() with `cell`, made by makeCell from an equal note (on any thread), as the note's
        cell: thousands of notes made away from the message thread (a bake's parts) are published
        without being copied again here. */
    NoteData& appendWithCell (NoteData note, Cell cell);
    /** The list becomes `notes`, each with its cell from `cells` (made by makeCell from an equal
        note, on any thread) and its chopped mark from `choppedMarks`, all three swapped in: a
        whole big sketch's new list made away from the message thread (a bake's) costs a pointer
        swap here, not a move of every note. `notes` comes back holding the list it replaced, for
        the caller to free away from the window. `asList`, when given, is a list of exactly
        `cells` (made with them), which cells() then hands out instead of making one. Throws
        std::bad_alloc, changing nothing, without the room to keep the replaced cells for the
        snapshots that may still read them. */
    void replaceWhole (NoteList& notes, Cells& cells, std::vector<char>& choppedMarks, SharedCells asList);
    /** The id the next takeNoteId() gives. */
    int peekNextNoteId() const noexcept { return nextNoteId; }
    /** Removes every note whose id is in `sortedIds` (ascending); returns how many went. A note
        held by its cell alone is not brought into the list first only to go, and the notes that
        go are freed on the release thread. */
    std::size_t removeIds (const std::vector<int>& sortedIds);
    /** Removes every note `match` accepts; returns how many went. A note held by its cell alone
        is judged by its cell, and not brought into the list first: after a put-back of shared
        cells (an undo, a dialog's Cancel) the notes an edit takes out would be copied only to
        go. */
    template <typename Match>
    std::size_t removeIf (Match&& match)
    {
        const bool behind = notesBehind != 0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            const bool lags = behind && i < lagging.size() && lagging[i] != 0;
            if (match (lags ? *working[i] : static_cast<const NoteData&> (list[i])))
            {
                if (lags)
                {
                    lagging[i] = 0;
                    --notesBehind;
                }
                dropCell (i);
                continue;
            }
            if (kept != i)
            {
                list[kept] = std::move (list[i]);
                working[kept] = std::move (working[i]);
                chopped[kept] = chopped[i];
                if (behind && kept < lagging.size())
                    lagging[kept] = i < lagging.size() ? lagging[i] : 0;
            }
            ++kept;
        }
        const std::size_t removed = list.size() - kept;
        list.resize (kept);
        working.resize (kept);
        chopped.resize (kept);
        if (behind)
            lagging.resize (notesBehind != 0 ? std::min (kept, lagging.size()) : 0);
        if (removed > 0)
        {
            frozen.reset();
            anyChunkMayDiffer = true;
            idsChanged();
        }
        return removed;
    }

    /** The notes become the list (assigned over the notes there, reusing their storage). Notes
        equal to one already held keep its cell. */
    void assign (const NoteList& notes);
    void assign (NoteList&& notes);
    /** `write (NoteList&)` rewrites the list at will; notes it left equal keep their cells. */
    template <typename Writer>
    void rewrite (Writer&& write)
    {
        catchUp();
        previousCells.swap (working);
        auto previousFrozen = std::move (frozen);
        frozen.reset();
        anyChunkMayDiffer = true;
        write (list);
        idsChanged();
        matchCells (std::move (previousFrozen));
    }

    /** The notes become copies of the cells, which the store then shares (undo and redo). A note
        whose cell is already the one at its place is left as it is. */
    void restore (const SharedCells& cells);
    /** The notes from place `first` on become `tail`'s, moved in; those before it stay as they
        are, neither read nor copied nor compared (a note held by its cell alone stays so). Throws
        std::bad_alloc, changing nothing, without the room. */
    void replaceFrom (std::size_t first, NoteList&& tail);
    /** The notes become the cells, made by another store and shared with it (as restore takes
        them: the list's copies follow only once the notes are read or written), then `tail`'s
        notes after them. Throws std::bad_alloc, changing nothing, without the room. */
    void shareCellsThen (const SharedCells& cells, NoteList&& tail);
    /** The notes become what `change` makes of them (it must have been made from exactly the
        store's notes, as currentCells() holds them), changed in place: only the notes it changes
        are written. `change` is left holding what takes them back. False, changing nothing, when
        the change was made from a list of another length. */
    bool applyChange (NoteListChange& change);

    //==============================================================================
    // Ids

    /** The next note id (counting up). */
    int takeNoteId() noexcept { return nextNoteId++; }
    int takeGroupId() noexcept { return nextGroupId++; }
    /** Moves the note and group counters past the ids and groups of the list. */
    void raiseCountersPast (const NoteList& notes) noexcept;
    void raiseGroupCounterPast (int groupId) noexcept;

private:
    /** The index of the first note with the id; the list's size when none. */
    std::size_t indexOf (int id) const;
    /** The id index no longer holds: it is made again at the next look-up. */
    void idsChanged() noexcept
    {
        indexedNotes = 0;
        handedOut.clear();
    }
    /** Brings every note held by its cell alone into the list, before the list is read or
        written. */
    void catchUp() const
    {
        if (notesBehind != 0)
            catchUpNotes();
    }
    void catchUpNotes() const;
    /** The list is about to be overwritten whole: its copies that lag their cells are left as
        they are, to be overwritten. */
    void forgetLaggingCopies() noexcept;
    /** Remembers a note handed out for writing, whose id the next look-up checks. */
    void handOut (std::size_t index);
    void dropCell (std::size_t index);
    /** The note at `index` no longer stands for its cell (dropCell's second half): asks for no
        memory, for a write that failed (what ran short stays short). */
    void letGoOfCell (std::size_t index) noexcept;
    /** The chunk of lastCells holding the index may no longer match the store's cells. */
    void markChunkChanged (std::size_t index);
    /** `list` becomes lastCells, with no chunk marked. */
    void sinceCells (const SharedCells& list);
    /** A cell holding an exact copy of the note (no spare room): a reusable one nobody else holds,
        refilled, or a new one. */
    Cell cellFor (const NoteData& note);
    /** Before the cells of an edit of thousands of notes are made: throws std::bad_alloc, with
        nothing changed, when the address space their new memory needs is not there. */
    void askRoomForNewCells (const std::vector<std::size_t>& empty) const;
    /** Gives each note the cell of an equal note among previousCells (kept in list order: walks
        both lists with a running offset), or none. A list that comes out as it was keeps
        `previousFrozen`. */
    void matchCells (SharedCells&& previousFrozen);

    /** Mutable only so that catchUp() can bring lagging copies up to their cells in a reader. */
    mutable NoteList list;
    /** Parallel to `list` while any note is held by its cell alone (1 there), empty otherwise. */
    mutable std::vector<char> lagging;
    mutable std::size_t notesBehind = 0;
    Cells working;             ///< parallel to `list`; null = written since its cell was made
    std::vector<char> chopped; ///< parallel to `list`; valid where `working` holds a cell
    SharedCells frozen;        ///< what cells() last returned, null once anything was written
    /** What cells() last returned while someone holds it, to share its chunks with the next. */
    std::weak_ptr<const NoteCellList> lastCells;
    /** Per chunk of lastCells: 1 when a cell there may have changed since. */
    std::vector<char> changedChunks;
    bool anyChunkMayDiffer = false; ///< a rewrite or removal shifted cells: compare every chunk
    bool complete = true;      ///< every note has its cell
    Cells previousCells;       ///< the cells before a rewrite (kept for its room)
    Cells dropped;
    Cells reusable; ///< see keepForReuse
    bool sharesOthersCells = false; ///< shareCellAt has given it cells made elsewhere
    SharedCells equalCellsBase; ///< see shareEqualCellsOf
    /** The id index: the first note of each id among the first `indexedNotes` of the list. Notes
        appended since are added at the next look-up. */
    mutable std::unordered_map<int, std::size_t> firstById;
    mutable std::size_t indexedNotes = 0;
    mutable bool duplicateIds = false; ///< some id of the indexed notes appears twice
    /** Notes handed out for writing since the last look-up, with their ids then. */
    mutable std::vector<std::pair<std::size_t, int>> handedOut;
    int nextNoteId = 1;
    int nextGroupId = 1;
};

} // namespace glimmerkey::model
