#include "pianoroll/paint/SelectedPointsByNote.h"

#include <algorithm>

namespace glimmerkey::pianoroll
{
namespace
{
/** Ids up to this many past the selection's size get a slot each; a higher id makes the flat
    list be searched instead, so a few points of far-out ids cost no more memory than they did. */
constexpr std::size_t spareSlotIds = 1u << 20;
} // namespace

void SelectedPointsByNote::refresh (const PointSelection& points)
{
    // A selection's stamp is shared by its copies only; its size is asked too, which costs nothing
    // and covers a selection changed without a new stamp.
    if (made && stamp == points.changeStamp() && count == points.size())
        return;
    // Nothing is marked as made until the lists are: a frame whose allocation failed halfway
    // leaves the next frame to make them again, not to read half of them.
    made = false;
    bySlot = false;
    ++rebuilds;
    const auto size = points.size();
    noteIds.clear();
    indices.clear();
    firstOf.clear();
    noteIds.reserve (size);
    indices.reserve (size);
    for (const auto& [id, index] : points)
    {
        noteIds.push_back (id);
        indices.push_back (index);
    }
    const int lowest = noteIds.empty() ? -1 : noteIds.front();
    const int highest = noteIds.empty() ? -1 : noteIds.back();
    if (lowest >= 0 && (std::size_t) highest < 2 * size + spareSlotIds)
    {
        firstOf.assign ((std::size_t) highest + 2, 0);
        for (const int id : noteIds)
            ++firstOf[(std::size_t) id + 1];
        for (std::size_t i = 1; i < firstOf.size(); ++i)
            firstOf[i] += firstOf[i - 1];
        bySlot = true;
    }
    stamp = points.changeStamp();
    count = size;
    made = true;
}

SelectedPointsByNote::Span SelectedPointsByNote::ofNote (int noteId) const noexcept
{
    const int* base = indices.data();
    if (bySlot)
    {
        if (noteId < 0 || (std::size_t) noteId + 1 >= firstOf.size())
            return { base, base };
        return { base + firstOf[(std::size_t) noteId], base + firstOf[(std::size_t) noteId + 1] };
    }
    const auto range = std::equal_range (noteIds.begin(), noteIds.end(), noteId);
    return { base + (range.first - noteIds.begin()), base + (range.second - noteIds.begin()) };
}
} // namespace glimmerkey::pianoroll
