#pragma once

#include "model/NoteData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
class RollNotes;

/** The roll's notes ordered by start beat, with the latest end of every prefix of that order, so a
    paint finds the notes that overlap a beat range without visiting the others: the cost of a frame
    follows the notes in view, not the length of the sketch. Rebuilt only when the note copy moves. */
class NoteTimeIndex
{
public:
    /** Re-sorts when the notes' version or list changed since the last call. */
    void refresh (const RollNotes& notes, std::uint64_t version);

    /** The notes overlapping [fromBeat, toBeat] (ends included), in the model's order. */
    void query (const RollNotes& notes, double fromBeat, double toBeat, std::vector<const model::NoteData*>& out);

private:
    struct Entry
    {
        double start, end;
        int index;
    };
    /** Same notes in the same list places, only a few cells replaced (a drag step): their entries
        slide to their places; false when the change is too wide for that and a re-sort is due. */
    bool refreshChangedNotes (const RollNotes& notes);
    void span (const model::NoteData& note, Entry& entry) const noexcept;

    std::vector<Entry> byStart;
    std::vector<double> latestEnd; ///< the greatest end among byStart[0..i]
    std::vector<int> found;
    std::vector<int> builtIds; ///< the note ids in list order when last built
    /** The cell list last built from, held: its cells cannot be freed and refilled with another
        note while the index compares them by address. */
    std::shared_ptr<const std::vector<std::shared_ptr<const model::NoteData>>> builtList;
    std::vector<int> placeOf;                       ///< list index -> its entry's place in byStart
    std::vector<int> changed;
    std::uint64_t builtVersion = ~std::uint64_t {};
    const void* builtCells = nullptr;
    std::size_t builtSize = 0;
};
} // namespace glimmerkey::pianoroll
