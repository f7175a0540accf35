#pragma once

#include "model/NoteData.h"
#include "model/sequence/NoteCellList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
class RollNotes;

/** The roll's notes ordered by start beat, with the latest end of every prefix of that order and
    of every span of a tree over it, so a paint finds the notes that overlap a beat range without
    visiting the others: the cost of a frame follows the notes in view, not the length of the
    sketch, and one long note lying under the whole range (a note held at the sketch's start by a
    move that ran past it) does not make every note after its start a candidate. Rebuilt only when
    the note copy moves; after a drag step only the notes whose cell changed are looked at again. */
class NoteTimeIndex
{
public:
    /** Re-sorts when the notes' version or list changed since the last call. */
    void refresh (const RollNotes& notes, std::uint64_t version);

    /** The notes overlapping [fromBeat, toBeat] (ends included), in the model's order. */
    void query (const RollNotes& notes, double fromBeat, double toBeat, std::vector<const model::NoteData*>& out);

    /** How many notes the last query looked at beyond those it found, and the tree's spans it
        went through: what a query costs beyond its answer. */
    std::size_t lastQuerySteps() const noexcept { return querySteps; }

private:
    struct Entry
    {
        double start, end;
        int index;
    };
    using SharedCells = std::shared_ptr<const model::NoteCellList>;

    void rebuild (const RollNotes& notes);
    /** The same notes in the same list places as when built, a few of them with new cells: those
        take their new times and slide to their place. False when the list is not like that. */
    bool updateChanged (const RollNotes& notes);
    /** Moves the entry at `at` to where its start belongs; the lowest position it touched. */
    std::size_t slide (std::size_t at);
    void refreshLatestEnd (std::size_t from);
    /** Collects the notes ending at or after `fromBeat` among byStart[from, to) under tree node
        `node` (which spans [nodeFrom, nodeTo)), passing by spans that all end before it and
        taking whole the spans inside the range that all end at or after it. */
    void collect (std::size_t node, std::size_t nodeFrom, std::size_t nodeTo, std::size_t from, std::size_t to, double fromBeat);

    std::vector<Entry> byStart;
    std::vector<double> latestEnd; ///< the greatest end among byStart[0..i]
    /** The greatest end of each span of byStart, as a binary tree over it: node 1 spans the
        whole of it (rounded up to `leaves`), node k's halves are 2k and 2k + 1, leaf i is
        leaves + i. */
    std::vector<double> spanEnd;
    /** The least end of each span, over the same tree: a span inside the range whose notes all
        reach it is taken whole, in one copy of its places, instead of note by note down the tree
        (a view of a whole big sketch went down to each of its hundreds of thousands of leaves). */
    std::vector<double> spanLeastEnd;
    std::size_t leaves = 0;
    std::size_t querySteps = 0;
    std::vector<int> positionOf;   ///< per list index, its entry's place in byStart
    std::vector<int> found;
    std::vector<std::uint64_t> foundBits; ///< `found` as one bit per place, for a query of most notes
    std::vector<std::size_t> changed;
    /** Thousands of moved notes' entries and the merge of them with the rest, kept between
        refreshes so a drag step over a crowd does not ask the heap for two lists of every note. */
    std::vector<Entry> moved, merged;
    /** The cell list the index was built from, held so that a cell compared against it cannot
        have been freed and refilled with another note at the same address. */
    SharedCells builtFrom;
    std::uint64_t builtVersion = ~std::uint64_t {};
    std::size_t builtSize = 0;
};
} // namespace glimmerkey::pianoroll
