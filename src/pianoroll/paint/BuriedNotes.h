#pragma once

#include "model/NoteData.h"
#include "pianoroll/paint/ColumnCounts.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
class RollGeometry;

/** The notes of a crowded view that lie, along their whole length, under `keptOnTop` notes of
    their own row drawn over them. A pile of notes on one row (thousands of copies held at the
    sketch's start by a move that ran past it, each running to its own end) shows only its top
    few notes' bodies, curves, labels and markers at any column: those under them would cost their
    full detail each frame for pixels the top ones cover, and are not drawn. A view where no note
    lies under that many of its row's notes at every column buries none, so what it shows does not
    change.

    A view that is not crowded shows each note's own curve and markers, so there only copies are
    buried: a note under `keptOnTop` copies of itself (equal in all but the id, and selected or
    not alike) drawn over it, which cover exactly its pixels with its own picture. A duplicate
    dropped where it was taken, again and again, piles copies nowhere near crowded that way. A
    view of few notes that lie deeper on its rows than `keptOnTop` (wide bodies stacked across
    the view) is looked through as a crowded one, with no note left out for its width. */
class BuriedNotes
{
public:
    /** The notes of a row drawn at any column; the ones wholly under them are buried. */
    static constexpr int keptOnTop = 4;

    /** Looks through the notes in the order they are drawn (`lower`, then `upper`; a later one
        lies over an earlier one) for the ones under `keptOnTop` notes of their row at every
        column. Notes narrower than `narrowWidth` are left out (a crowded view draws them plain
        already), and so is the note `keptId` (the primary note keeps its handles and markers
        wherever it lies). */
    void find (const RollGeometry& geometry, juce::Rectangle<float> grid, float narrowWidth, int keptId,
               const std::vector<const model::NoteData*>& lower, const std::vector<const model::NoteData*>& upper);
    /** Looks through the notes in the order they are drawn (as find does) for the ones under
        `keptOnTop` copies of themselves; the note `keptId` is neither buried nor counted. */
    void findUnderCopies (int keptId, const std::vector<const model::NoteData*>& lower,
                          const std::vector<const model::NoteData*>& upper);
    /** No note is buried. */
    void clear() noexcept;

    bool contains (const model::NoteData* note) const noexcept;
    /** The pixel columns where a note that is not buried still shows from under the top notes of
        its row (a note of a staircase of piled notes shows its end only); empty where it shows
        along its whole length, or is not one of the notes looked at. */
    juce::Range<float> shownPartOf (const model::NoteData* note) const noexcept;
    /** Whether a crowded view's note that is not buried lies under at least one note of its row
        at every column it reaches (it shows only around the top notes' curves). */
    bool liesUnderTop (const model::NoteData* note) const noexcept;
    bool empty() const noexcept { return buriedCount == 0; }
    std::size_t size() const noexcept { return buriedCount; }

private:
    /** What one paint found of a note: buried, lying under the top, showing only part of itself. */
    struct Found
    {
        const model::NoteData* note;
        int id; ///< the note's, read when it was found (the note may be gone when this is cleared)
        std::uint8_t kinds;
        juce::Range<float> columns;
        bool operator< (const Found& other) const noexcept { return std::less<const model::NoteData*>() (note, other.note); }
    };
    static constexpr std::uint8_t buriedKind = 1, underTopKind = 2, shownKind = 4;

    void look (const model::NoteData* note, int keptId);
    /** What is kept of `note`, made when it is first met. */
    Found& foundFor (const model::NoteData* note);
    const Found* lookUp (const model::NoteData* note) const noexcept;
    void bury (const model::NoteData* note);
    /** Buries the notes of candidates[from, to) (one hash, the topmost first) under
        keptOnTop copies of themselves. */
    void buryCopiesAmong (std::size_t from, std::size_t to);

    const RollGeometry* geometry = nullptr;
    float narrow = 0.0f;
    /** How many notes drawn so far lie over each column of a row, across the grid and its
        margins, counted up to keptOnTop. */
    ColumnCounts cover;
    /** Every pass of a paint asks of each note in view whether it is buried (hundreds of
        thousands in a view of a whole big sketch, a few passes each): the answer is one read of a
        flat table by the note's id, which holds its place in `found` (0: nothing found of it).
        A clear resets only the places of the notes found, so it costs what was found, not the
        table. A note whose id the table does not hold (one far beyond the paint's notes, or
        a second note of one id) is kept in `foundAside`, sorted, and searched. */
    std::vector<std::uint32_t> placeOfId;
    std::vector<Found> found, foundAside;
    std::size_t buriedCount = 0;
    /** The ids the table holds in this paint: past as many again as the notes looked at, and a
        margin, a note is kept aside (a few far-flung ids cost no table of their size). */
    std::size_t idLimit = 0;
    /** A note looked at for copies: its copy hash, and its place from the top of the drawing. */
    struct CopyCandidate
    {
        std::uint64_t hash;
        std::size_t fromTop;
        const model::NoteData* note;
        bool selected;
        bool operator< (const CopyCandidate& other) const noexcept
        {
            return hash != other.hash ? hash < other.hash : fromTop < other.fromTop;
        }
    };
    /** The copies of one note met so far among notes of one hash, the topmost first. */
    struct CopySet
    {
        const CopyCandidate* top;
        int count;
    };
    std::vector<CopyCandidate> candidates;
    std::vector<CopySet> copySets;
};
} // namespace glimmerkey::pianoroll
