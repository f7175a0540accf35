#pragma once

#include "model/sequence/PublishedNoteList.h"

#include <vector>

namespace glimmerkey::model
{

/** Sorts the two look-ups of a published list, for lists whose entries were made in list order
    (entry i is note i).

    The id index comes out ordered by (id, index) and the start order by (start, index), as the
    lists' comparisons order them; -0 counts as 0. Long lists are sorted by radix, least
    significant digit first, which is stable, so entries with equal keys keep their list order:
    a chop preview re-sorts tens of thousands of parts at every step, where a comparison sort
    was a third of the step. Starts spread over the sketch (as parts and notes are) are sorted
    by beat buckets instead, at about a quarter of the radix passes' cost; clustered ones (a few
    far outliers) still go by radix. Short lists use std::sort. `scratch` is room the sort may
    reuse. */
/** The start order's comparison: by start, then by list index (an object, so sorts inline it). */
struct StartKeyBefore
{
    bool operator() (const PublishedNoteList::StartKey& a, const PublishedNoteList::StartKey& b) const noexcept
    {
        return a.start < b.start || (a.start == b.start && a.index < b.index);
    }
};
inline constexpr StartKeyBefore startKeyBefore {};

void sortIdIndex (std::vector<PublishedNoteList::IdIndexEntry>& entries,
                  std::vector<PublishedNoteList::IdIndexEntry>& scratch);
void sortStartOrder (std::vector<PublishedNoteList::StartKey>& entries,
                     std::vector<PublishedNoteList::StartKey>& scratch);

} // namespace glimmerkey::model
