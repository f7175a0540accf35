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
    builtVersion = version;
    builtCells = cells;
    builtSize = notes.size();

    byStart.clear();
    byStart.reserve (notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        const auto& n = notes[i];
        // A note with a broken time is kept at beat 0 with no length rather than lost from view.
        const double start = std::isfinite (n.startBeat) ? n.startBeat : 0.0;
        const double end = std::isfinite (n.endBeat()) ? std::max (start, n.endBeat()) : start;
        byStart.push_back ({ start, end, (int) i });
    }
    std::sort (byStart.begin(), byStart.end(), [] (const Entry& a, const Entry& b) { return a.start < b.start; });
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
