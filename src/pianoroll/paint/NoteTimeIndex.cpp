#include "pianoroll/paint/NoteTimeIndex.h"

#include "pianoroll/core/RollNotes.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
void NoteTimeIndex::refresh (const RollNotes& notes, std::uint64_t version)
{
    const void* cells = notes.sharedCells().get();
    if (version == builtVersion && cells == builtCells && notes.size() == builtSize)
        return;
    // The same notes in the same list places as last time (ids compared), only their times may
    // have changed.
    bool sameList = notes.size() == builtIds.size();
    for (std::size_t i = 0; sameList && i < notes.size(); ++i)
        sameList = notes[i].id == builtIds[i];
    builtIds.resize (notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
        builtIds[i] = notes[i].id;
    builtVersion = version;
    builtCells = cells;
    builtSize = notes.size();

    const auto span = [] (const model::NoteData& n, Entry& e) {
        // A note with a broken time is kept at beat 0 with no length rather than lost from view.
        e.start = std::isfinite (n.startBeat) ? n.startBeat : 0.0;
        e.end = std::isfinite (n.endBeat()) ? std::max (e.start, n.endBeat()) : e.start;
    };
    const auto byStartOrder = [] (const Entry& a, const Entry& b) { return a.start < b.start; };

    // The same notes in the same places (a drag step): keep the last order, refresh the times and
    // let the few notes that moved in time slide to their place. Anything else sorts afresh.
    if (byStart.size() == notes.size() && sameList)
    {
        for (auto& e : byStart)
            span (notes[(std::size_t) e.index], e);
        std::size_t moves = 0;
        const std::size_t budget = 8 * byStart.size() + 64;
        for (std::size_t i = 1; i < byStart.size() && moves <= budget; ++i)
            for (std::size_t j = i; j > 0 && byStartOrder (byStart[j], byStart[j - 1]) && moves <= budget; --j, ++moves)
                std::swap (byStart[j], byStart[j - 1]);
        if (moves > budget)
            std::sort (byStart.begin(), byStart.end(), byStartOrder);
    }
    else
    {
        byStart.clear();
        byStart.reserve (notes.size());
        for (std::size_t i = 0; i < notes.size(); ++i)
        {
            Entry e { 0.0, 0.0, (int) i };
            span (notes[i], e);
            byStart.push_back (e);
        }
        std::sort (byStart.begin(), byStart.end(), byStartOrder);
    }
    latestEnd.resize (byStart.size());
    double latest = -1.0e300;
    for (std::size_t i = 0; i < byStart.size(); ++i)
        latestEnd[i] = latest = std::max (latest, byStart[i].end);
}

void NoteTimeIndex::query (const RollNotes& notes, double fromBeat, double toBeat,
                           std::vector<const model::NoteData*>& out)
{
    out.clear();
    if (byStart.empty() || ! (fromBeat <= toBeat))
        return;
    // Before `first` every note ends ahead of the range; from `last` on every note starts after it.
    const auto first = std::lower_bound (latestEnd.begin(), latestEnd.end(), fromBeat) - latestEnd.begin();
    const auto last = std::upper_bound (byStart.begin(), byStart.end(), toBeat,
                                        [] (double beat, const Entry& e) { return beat < e.start; })
                      - byStart.begin();
    found.clear();
    for (auto i = first; i < last; ++i)
        if (byStart[(std::size_t) i].end >= fromBeat)
            found.push_back (byStart[(std::size_t) i].index);
    std::sort (found.begin(), found.end());
    out.reserve (found.size());
    for (int i : found)
        out.push_back (&notes[(std::size_t) i]);
}
} // namespace glimmerkey::pianoroll
