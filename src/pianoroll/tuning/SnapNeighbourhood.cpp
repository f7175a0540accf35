#include "pianoroll/tuning/SnapNeighbourhood.h"

#include "model/NoteSequence.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimmerkey::pianoroll::tuningsnap
{
namespace
{
struct OrderSpan
{
    double start, end;
};

OrderSpan orderSpanOf (const model::NoteData& n) noexcept
{
    // A note with a broken time is kept at beat 0 with no length, so the order stays an order.
    const double start = std::isfinite (n.startBeat) ? n.startBeat : 0.0;
    const double end = n.startBeat + n.lengthBeats;
    return { start, std::isfinite (end) ? std::max (start, end) : start };
}
} // namespace

void SnapNeighbourhood::refresh (model::NoteSequence& sequence)
{
    auto now = sequence.shareNoteCells();
    if (now == cells)
        return;
    const auto was = std::move (cells);
    cells = std::move (now);
    if (was == nullptr || cells == nullptr || was->size() != cells->size() || byStart.size() != cells->size())
    {
        rebuild();
        return;
    }
    // Cells are immutable and `was` is held, so an unchanged pointer is an unchanged note, and a
    // chunk both lists share holds only unchanged notes.
    std::vector<std::size_t> changed;
    const std::size_t count = cells->size();
    for (std::size_t chunk = 0; chunk < cells->chunkCount(); ++chunk)
    {
        if (was->chunkAt (chunk) == cells->chunkAt (chunk))
            continue;
        const std::size_t from = chunk * model::NoteCellList::chunkSize;
        const std::size_t to = std::min (count, from + model::NoteCellList::chunkSize);
        for (std::size_t i = from; i < to; ++i)
        {
            if ((*was)[i] == (*cells)[i])
                continue;
            if ((*was)[i]->id != (*cells)[i]->id)
            {
                rebuild(); // the list changed shape: the id index goes too
                return;
            }
            changed.push_back (i);
        }
    }
    if (! update (changed))
        rebuild();
}

void SnapNeighbourhood::rebuild()
{
    const std::size_t count = size();
    byStart.clear();
    byStart.reserve (count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto span = orderSpanOf (at (i));
        byStart.push_back ({ span.start, span.end, i });
    }
    std::sort (byStart.begin(), byStart.end(), [] (const Entry& a, const Entry& b) { return a.start < b.start; });
    positionOf.resize (count);
    for (std::size_t p = 0; p < count; ++p)
        positionOf[byStart[p].place] = p;
    leaves = 1;
    while (leaves < count)
        leaves *= 2;
    latestEnd.assign (2 * leaves, -std::numeric_limits<double>::infinity());
    refreshTree (0, count);
    byId.clear();
    byId.reserve (count);
    for (std::size_t i = 0; i < count; ++i)
        byId.emplace_back (at (i).id, i);
    std::sort (byId.begin(), byId.end());
}

bool SnapNeighbourhood::update (const std::vector<std::size_t>& changedPlaces)
{
    const std::size_t count = byStart.size();
    // Thousands of notes moved (an undo of a big move) are sorted again in one go.
    if (changedPlaces.size() > count / 16 + 64)
        return false;
    for (const auto place : changedPlaces)
    {
        std::size_t p = positionOf[place];
        const std::size_t was = p;
        const auto span = orderSpanOf (at (place));
        byStart[p].start = span.start;
        byStart[p].end = span.end;
        while (p > 0 && byStart[p].start < byStart[p - 1].start)
        {
            std::swap (byStart[p], byStart[p - 1]);
            positionOf[byStart[p].place] = p;
            --p;
        }
        while (p + 1 < count && byStart[p + 1].start < byStart[p].start)
        {
            std::swap (byStart[p], byStart[p + 1]);
            positionOf[byStart[p].place] = p;
            ++p;
        }
        positionOf[byStart[p].place] = p;
        refreshTree (std::min (p, was), std::max (p, was) + 1);
    }
    return true;
}

void SnapNeighbourhood::refreshTree (std::size_t from, std::size_t to)
{
    if (from >= to)
        return;
    for (std::size_t i = from; i < to; ++i)
        latestEnd[leaves + i] = byStart[i].end;
    // The nodes above the leaves that changed, level by level up to the root.
    for (std::size_t lo = (leaves + from) / 2, hi = (leaves + to - 1) / 2; lo >= 1; lo /= 2, hi /= 2)
        for (std::size_t k = lo; k <= hi; ++k)
            latestEnd[k] = std::max (latestEnd[2 * k], latestEnd[2 * k + 1]);
}

long SnapNeighbourhood::placeOf (int id) const noexcept
{
    const auto it = std::lower_bound (byId.begin(), byId.end(), std::pair<int, std::size_t> { id, 0 });
    return it != byId.end() && it->first == id ? (long) it->second : -1;
}

void SnapNeighbourhood::collect (std::size_t node, std::size_t nodeFrom, std::size_t nodeTo, std::size_t below,
                                 double fromBeat, std::vector<std::size_t>& into) const
{
    // Only into spans with a note that ends in the range: a long note early in the order does not
    // make every note after its start a candidate.
    if (nodeFrom >= below || ! (latestEnd[node] >= fromBeat))
        return;
    if (nodeTo - nodeFrom == 1)
    {
        into.push_back (byStart[nodeFrom].place);
        return;
    }
    const std::size_t middle = nodeFrom + (nodeTo - nodeFrom) / 2;
    collect (2 * node, nodeFrom, middle, below, fromBeat, into);
    collect (2 * node + 1, middle, nodeTo, below, fromBeat, into);
}

void SnapNeighbourhood::overlapping (double fromBeat, double toBeat, std::vector<std::size_t>& into) const
{
    if (byStart.empty() || ! (fromBeat <= toBeat))
        return;
    const auto below = (std::size_t) (std::upper_bound (byStart.begin(), byStart.end(), toBeat,
                                                        [] (double beat, const Entry& e) { return beat < e.start; })
                                      - byStart.begin());
    collect (1, 0, leaves, below, fromBeat, into);
}
} // namespace glimmerkey::pianoroll::tuningsnap
