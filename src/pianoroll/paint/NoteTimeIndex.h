#pragma once

#include "model/NoteData.h"

#include <cstdint>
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
    std::vector<Entry> byStart;
    std::vector<double> latestEnd; ///< the greatest end among byStart[0..i]
    std::vector<int> found;
    std::vector<int> builtIds; ///< the note ids in list order when last built
    std::uint64_t builtVersion = ~std::uint64_t {};
    const void* builtCells = nullptr;
    std::size_t builtSize = 0;
};
} // namespace glimmerkey::pianoroll
