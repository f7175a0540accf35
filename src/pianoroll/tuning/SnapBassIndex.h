#pragma once

#include "model/NoteData.h"
#include "theory/BassLookup.h"

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll::tuningsnap
{
/** The notes a snap reads the bass from, indexed once for every question a whole selection's
    snap asks (one per pitch point of each note): the same answers as the walks over the notes
    around each one, without walking them.

    Each covering rule of noteCoversBeat (and the plain [start, end) test) has a segment tree over the slots between its interval
    edges, so the notes stored on the nodes from a beat's slot to the root are exactly the notes
    covering the beat. Each node keeps its notes by a lower bound of the pitch they can sound
    (their key, their curve's control points), so a question weighs only the notes that could
    sound below the lowest found so far: the work follows the notes near the bass, not the crowd
    sounding at the beat. Of notes that are copies of each other (all the search reads of them
    but the id the same) only one is weighed. The notes must outlive the index. Its questions
    may be asked from several threads at once. */
class SnapBassIndex final : public theory::BassLookup
{
public:
    SnapBassIndex (std::vector<const model::NoteData*> notes, double referenceOffset);

    bool otherSoundsAtStart (const model::NoteData& note) const override;
    bool otherCovers (double beat, int ownNoteId, bool atEnd) const override;
    int pitchClassAt (double beat, int ownNoteId, bool atEnd) const override;

    /** A bound no pitch the bass search can take for the note falls below, rounded down to a
        float (a key, exactly, for a note that sounds one). */
    static float pitchFloor (const model::NoteData& note, double referenceOffset) noexcept;

private:
    /** Half-open intervals [low, high) over a segment tree of the slots between their edges; each
        node lists the intervals that cover it whole and not its parent, by rising bound. */
    class CoverTree
    {
    public:
        struct Interval
        {
            double low, high;
            float bound;
            std::uint32_t note;
        };
        struct Entry
        {
            float bound;
            std::uint32_t note;
        };
        void build (std::vector<Interval> intervals);
        /** The nodes from the slot holding x up to the root, written to `path`; their count (0
            when x lies in no slot). */
        std::size_t pathTo (double x, std::size_t (&path)[64]) const noexcept;
        const Entry* begin (std::size_t node) const noexcept { return entries.data() + firstEntry[node]; }
        const Entry* end (std::size_t node) const noexcept { return entries.data() + firstEntry[node + 1]; }

    private:
        std::vector<double> edges;
        std::size_t slots = 0;
        std::vector<std::uint32_t> firstEntry; ///< per node, where its entries begin (one past the last node too)
        std::vector<Entry> entries;
    };

    const CoverTree& treeFor (bool atEnd) const noexcept { return atEnd ? coveringAtEnd : coveringBefore; }
    /** The note to weigh for the tree's entry `note` when ownId asks: the note itself, or a copy
        of it with another id when it is the asking note's (none when it has no such copy). */
    const model::NoteData* weighedFor (std::uint32_t note, int ownId) const noexcept;
    /** Whether a note with an id other than ownId lies on the path to x's slot. */
    bool anyOtherOnPath (const CoverTree& tree, double x, int ownId) const noexcept;

    std::vector<const model::NoteData*> notes;
    double referenceOffset;
    std::vector<int> ids;
    static constexpr std::uint32_t noCopy = ~std::uint32_t { 0 };
    /** Per note in the trees, a copy of it (sounding the same wherever it sounds) with another
        id, or noCopy; the other copies are not in the trees. */
    std::vector<std::uint32_t> otherCopy;
    /** The id of the note that asked last and where its entries begin in byId, packed into one
        word (id high, place low) so that snaps sharing the index on several threads each read a
        whole pair: a note's points ask one after another, and its place is looked up once. */
    mutable std::atomic<std::uint64_t> lastOwn { ~std::uint64_t { 0 } };
    std::vector<std::pair<int, std::uint32_t>> byId; ///< (id, note), sorted
    CoverTree coveringBefore, coveringAtEnd;        ///< the second over negated time
    CoverTree startsUnder;                           ///< the plain [start, end) of each note
};
} // namespace glimmerkey::pianoroll::tuningsnap
