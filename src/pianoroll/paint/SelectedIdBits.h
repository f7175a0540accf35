#pragma once

#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/core/RollSelection.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** Whether a note id is selected, answered from one bit an id: a paint asks it of every note in
    view (hundreds of thousands in a view of a whole big sketch), and the selection's ordered set
    answered each with a search through a tree as deep as the selection is large. Made again only
    when the selected set changes (its change stamp), which a drag or a move of the selection does
    not do. Ids beyond what a bit for each would sensibly hold (a set of a few far-flung ids) are
    looked up in the set, as before. */
class SelectedIdBits
{
public:
    /** Follows `selection`, at the start of a paint. */
    void refresh (const RollSelection& selection);
    /** Follows a set of ids with no primary one (the stacked copies a paint marks). */
    void refresh (const NoteIdSet& ids) { follow (ids, -1); }

    /** RollSelection::isSelected, in constant time for the ids the bits hold. */
    bool isSelected (int id) const noexcept
    {
        if (id < 0 || followed == nullptr)
            return false;
        if (id == primary)
            return true;
        if (! usesBits)
            return followed->contains (id);
        return (std::size_t) id < bits.size() && bits[(std::size_t) id] != 0;
    }

    /** Whether `id` is in the set followed: isSelected, for a set that is not a selection. */
    bool contains (int id) const noexcept { return isSelected (id); }

    /** How many times the bits were made again, since this was made. */
    std::size_t rebuildCount() const noexcept { return rebuilds; }

private:
    void follow (const NoteIdSet& ids, int primaryId);

    const NoteIdSet* followed = nullptr;
    std::uint64_t stamp = 0;
    std::size_t count = 0;
    int primary = -1;
    bool usesBits = false;
    std::vector<std::uint8_t> bits;
    std::size_t rebuilds = 0;
};
} // namespace glimmerkey::pianoroll
