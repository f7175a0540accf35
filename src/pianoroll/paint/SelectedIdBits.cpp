#include "pianoroll/paint/SelectedIdBits.h"

#include <algorithm>

namespace glimmerkey::pianoroll
{
namespace
{
/** Ids up to this many past the selection's size get a bit each (a byte, so reading one is a
    load); a higher id makes the set answer instead, so a selection of a few ids far out costs no
    more memory than it did. */
constexpr std::size_t spareIds = 1u << 20;
} // namespace

void SelectedIdBits::refresh (const RollSelection& selection)
{
    follow (selection.notes, selection.primaryId);
}

void SelectedIdBits::follow (const NoteIdSet& ids, int primaryId)
{
    primary = primaryId;
    // A set's stamp is shared by its copies only; its size is asked too, which costs nothing and
    // covers a set changed without a new stamp.
    if (followed == &ids && stamp == ids.changeStamp() && count == ids.size())
        return;
    // Nothing is marked as followed until the bits are made: a frame whose allocation failed
    // halfway leaves the next frame to make them again, not to read the old set's bits.
    followed = nullptr;
    usesBits = false;
    ++rebuilds;
    const int highest = ids.empty() ? -1 : *ids.asSet().rbegin();
    if (highest >= 0 && (std::size_t) highest < 2 * ids.size() + spareIds)
    {
        bits.assign ((std::size_t) highest + 1, 0);
        for (const int id : ids)
            if (id >= 0)
                bits[(std::size_t) id] = 1;
        usesBits = true;
    }
    followed = &ids;
    stamp = ids.changeStamp();
    count = ids.size();
}
} // namespace glimmerkey::pianoroll
