/*
 * Answers look-ups by binary search over two sorted tables whose entries hold positions in refs,
 * the note pointers in list order. The tables match only the refs they were built from, so
 * referencing() fills the pointers before the builder makes them.
 */
#include "model/sequence/PublishedNoteList.h"

#include "model/sequence/PublishedNoteListBuilder.h"

#include <algorithm>

namespace glimmerkey::model
{
namespace
{
/** Sorts a handful of indices ascending (the notes starting in one block). */
void sortSmall (int* values, int count) noexcept
{
    // Insertion sort needs no allocation, but its time can grow with the square of the count.
    for (int i = 1; i < count; ++i)
    {
        const int v = values[i];
        int j = i - 1;
        while (j >= 0 && values[j] > v)
        {
            values[j + 1] = values[j];
            --j;
        }
        values[j + 1] = v;
    }
}
} // namespace

const NoteData* PublishedNoteList::findById (int id) const noexcept
{
    const int index = indexOfId (id);
    return index >= 0 ? refs[(std::size_t) index] : nullptr;
}

int PublishedNoteList::indexOfId (int id) const noexcept
{
    // For a duplicate id this lands on the earliest note, since equal ids are ordered by list
    // position.
    const auto it = std::lower_bound (byId.begin(), byId.end(), id,
                                      [] (const IdIndexEntry& e, int wanted) { return e.id < wanted; });
    if (it == byId.end() || it->id != id || it->index < 0 || it->index >= (int) refs.size())
        return -1;
    return it->index;
}

int PublishedNoteList::notesStartingIn (double from, double to, int* out, int capacity) const noexcept
{
    auto it = std::lower_bound (byStart.begin(), byStart.end(), from,
                                [] (const StartKey& k, double beat) { return k.start < beat; });
    int count = 0;
    for (; it != byStart.end() && it->start < to && count < capacity; ++it)
        out[count++] = it->index;
    // The walk yields start order: note 5 at beat 2.0 and note 1 at 2.5 arrive as 5, 1 and leave
    // as 1, 5. A full buffer keeps the earliest starts, not the lowest indices.
    sortSmall (out, count);
    return count;
}

std::vector<NoteData> PublishedNoteList::toVector() const
{
    std::vector<NoteData> copy;
    copy.reserve (refs.size());
    for (const auto* n : refs)
        copy.push_back (*n);
    return copy;
}

PublishedNoteList PublishedNoteList::referencing (const std::vector<NoteData>& notes)
{
    PublishedNoteList list;
    list.refs.reserve (notes.size());
    // These point at the vector's own elements, so growing it later can leave them dangling.
    for (const auto& n : notes)
        list.refs.push_back (&n);
    PublishedNoteListBuilder::buildLookups (list);
    return list;
}

} // namespace glimmerkey::model
