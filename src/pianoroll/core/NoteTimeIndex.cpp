#include "pianoroll/core/NoteTimeIndex.h"

#include "pianoroll/core/RollNotes.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
struct Span
{
    double start, end;
};

/** Up to this many changed notes slide to their places one by one; more are merged in. */
constexpr std::size_t fewToSlide = 64;

Span spanOf (const model::NoteData& n) noexcept
{
    // A note with a broken time is kept at beat 0 with no length rather than lost from view.
    const double start = std::isfinite (n.startBeat) ? n.startBeat : 0.0;
    const double end = std::isfinite (n.endBeat()) ? std::max (start, n.endBeat()) : start;
    return { start, end };
}
} // namespace

void NoteTimeIndex::refresh (const RollNotes& notes, std::uint64_t version)
{
    const auto& cells = notes.sharedCells();
    if (cells == builtFrom && version == builtVersion && notes.size() == builtSize)
        return;
    if (cells != builtFrom && ! updateChanged (notes))
        rebuild (notes);
    builtFrom = cells;
    builtVersion = version;
    builtSize = notes.size();
}

bool NoteTimeIndex::updateChanged (const RollNotes& notes)
{
    const auto& cells = notes.sharedCells();
    if (builtFrom == nullptr || cells == nullptr || builtFrom->size() != cells->size() || byStart.size() != cells->size())
        return false;
    // Cells are immutable and the old list is held, so an unchanged pointer is an unchanged note,
    // and a chunk both lists share holds only unchanged notes.
    const auto& was = *builtFrom;
    const auto& now = *cells;
    const std::size_t count = now.size();
    changed.clear();
    for (std::size_t chunk = 0; chunk < now.chunkCount(); ++chunk)
    {
        if (was.chunkAt (chunk) == now.chunkAt (chunk))
            continue;
        const std::size_t from = chunk * model::NoteCellList::chunkSize;
        const std::size_t to = std::min (count, from + model::NoteCellList::chunkSize);
        for (std::size_t i = from; i < to; ++i)
        {
            if (was[i] == now[i])
                continue;
            if (was[i]->id != now[i]->id)
                return false;
            changed.push_back (i);
        }
    }
    if (changed.empty())
        return true;

    if (changed.size() > count / 16 + 8)
    {
        // Many notes changed (an undo of a whole move): their old order is still close, so the
        // times are refreshed in place and the few out of order slide, as long as few are.
        for (auto& e : byStart)
        {
            const auto span = spanOf (notes[(std::size_t) e.index]);
            e.start = span.start;
            e.end = span.end;
        }
        const auto earlier = [] (const Entry& a, const Entry& b) { return a.start < b.start; };
        std::size_t moves = 0;
        const std::size_t budget = 8 * byStart.size() + 64;
        for (std::size_t i = 1; i < byStart.size() && moves <= budget; ++i)
            for (std::size_t j = i; j > 0 && earlier (byStart[j], byStart[j - 1]) && moves <= budget; --j, ++moves)
                std::swap (byStart[j], byStart[j - 1]);
        if (moves > budget)
            std::sort (byStart.begin(), byStart.end(), earlier);
        for (std::size_t p = 0; p < byStart.size(); ++p)
            positionOf[(std::size_t) byStart[p].index] = (int) p;
        refreshLatestEnd (0);
        return true;
    }

    if (changed.size() > fewToSlide)
    {
        // Thousands of notes moved far (a paste's worth dragged along the sketch) would each slide
        // past thousands of others: they are taken out, ordered among themselves and merged back in
        // one pass over the rest instead.
        moved.clear();
        for (const auto i : changed)
        {
            const auto span = spanOf (notes[i]);
            moved.push_back ({ span.start, span.end, (int) i });
            byStart[(std::size_t) positionOf[i]].index = -1;
        }
        const auto earlier = [] (const Entry& a, const Entry& b) { return a.start < b.start; };
        std::sort (moved.begin(), moved.end(), earlier);
        merged.clear();
        merged.reserve (byStart.size());
        auto next = moved.begin();
        for (const auto& e : byStart)
        {
            if (e.index < 0)
                continue;
            while (next != moved.end() && earlier (*next, e))
                merged.push_back (*next++);
            merged.push_back (e);
        }
        merged.insert (merged.end(), next, moved.end());
        byStart.swap (merged);
        for (std::size_t p = 0; p < byStart.size(); ++p)
            positionOf[(std::size_t) byStart[p].index] = (int) p;
        refreshLatestEnd (0);
        return true;
    }
    std::size_t lowest = count;
    for (const auto i : changed)
    {
        const auto at = (std::size_t) positionOf[i];
        const auto span = spanOf (notes[i]);
        byStart[at].start = span.start;
        byStart[at].end = span.end;
        lowest = std::min (lowest, slide (at));
    }
    refreshLatestEnd (lowest);
    return true;
}

std::size_t NoteTimeIndex::slide (std::size_t at)
{
    std::size_t p = at;
    while (p > 0 && byStart[p].start < byStart[p - 1].start)
    {
        std::swap (byStart[p], byStart[p - 1]);
        positionOf[(std::size_t) byStart[p].index] = (int) p;
        --p;
    }
    while (p + 1 < byStart.size() && byStart[p + 1].start < byStart[p].start)
    {
        std::swap (byStart[p], byStart[p + 1]);
        positionOf[(std::size_t) byStart[p].index] = (int) p;
        ++p;
    }
    positionOf[(std::size_t) byStart[p].index] = (int) p;
    return std::min (p, at);
}

void NoteTimeIndex::rebuild (const RollNotes& notes)
{
    byStart.clear();
    byStart.reserve (notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        const auto span = spanOf (notes[i]);
        byStart.push_back ({ span.start, span.end, (int) i });
    }
    std::sort (byStart.begin(), byStart.end(), [] (const Entry& a, const Entry& b) { return a.start < b.start; });
    positionOf.resize (byStart.size());
    for (std::size_t p = 0; p < byStart.size(); ++p)
        positionOf[(std::size_t) byStart[p].index] = (int) p;
    refreshLatestEnd (0);
}

void NoteTimeIndex::refreshLatestEnd (std::size_t from)
{
    const std::size_t count = byStart.size();
    latestEnd.resize (count);
    double latest = from > 0 && from <= latestEnd.size() ? latestEnd[from - 1] : -1.0e300;
    for (std::size_t i = from; i < count; ++i)
        latestEnd[i] = latest = std::max (latest, byStart[i].end);

    std::size_t wanted = 1;
    while (wanted < count)
        wanted *= 2;
    if (from == 0 || wanted != leaves || spanEnd.size() != 2 * wanted)
    {
        leaves = wanted;
        // The places past the notes end nowhere and reach everything, so they change neither.
        spanEnd.assign (2 * leaves, -1.0e300);
        spanLeastEnd.assign (2 * leaves, 1.0e300);
        for (std::size_t i = 0; i < count; ++i)
            spanEnd[leaves + i] = spanLeastEnd[leaves + i] = byStart[i].end;
        for (std::size_t k = leaves - 1; k >= 1; --k)
        {
            spanEnd[k] = std::max (spanEnd[2 * k], spanEnd[2 * k + 1]);
            spanLeastEnd[k] = std::min (spanLeastEnd[2 * k], spanLeastEnd[2 * k + 1]);
        }
        return;
    }
    if (from >= count)
        return;
    for (std::size_t i = from; i < count; ++i)
        spanEnd[leaves + i] = spanLeastEnd[leaves + i] = byStart[i].end;
    // The spans above the leaves that changed, level by level up to the root.
    for (std::size_t lo = (leaves + from) / 2, hi = (leaves + count - 1) / 2; lo >= 1; lo /= 2, hi /= 2)
        for (std::size_t k = lo; k <= hi; ++k)
        {
            spanEnd[k] = std::max (spanEnd[2 * k], spanEnd[2 * k + 1]);
            spanLeastEnd[k] = std::min (spanLeastEnd[2 * k], spanLeastEnd[2 * k + 1]);
        }
}

void NoteTimeIndex::collect (std::size_t node, std::size_t nodeFrom, std::size_t nodeTo, std::size_t from, std::size_t to,
                             double fromBeat)
{
    if (nodeTo <= from || to <= nodeFrom || ! (spanEnd[node] >= fromBeat))
        return;
    if (nodeFrom >= from && nodeTo <= to && spanLeastEnd[node] >= fromBeat)
    {
        // Every note of the span reaches the range: taken in order, without going down to each.
        for (std::size_t p = nodeFrom; p < nodeTo; ++p)
            found.push_back (byStart[p].index);
        return;
    }
    if (nodeTo - nodeFrom == 1)
    {
        found.push_back (byStart[nodeFrom].index);
        return;
    }
    ++querySteps;
    const std::size_t middle = nodeFrom + (nodeTo - nodeFrom) / 2;
    collect (2 * node, nodeFrom, middle, from, to, fromBeat);
    collect (2 * node + 1, middle, nodeTo, from, to, fromBeat);
}

void NoteTimeIndex::query (const RollNotes& notes, double fromBeat, double toBeat,
                           std::vector<const model::NoteData*>& out)
{
    out.clear();
    querySteps = 0;
    if (byStart.empty() || ! (fromBeat <= toBeat))
        return;
    // Before `first` every note ends ahead of the range; from `last` on every note starts after it.
    const auto first = std::lower_bound (latestEnd.begin(), latestEnd.end(), fromBeat) - latestEnd.begin();
    const auto last = std::upper_bound (byStart.begin(), byStart.end(), toBeat,
                                        [] (double beat, const Entry& e) { return beat < e.start; })
                      - byStart.begin();
    found.clear();
    querySteps = 0;
    // Only into spans with a note that ends in the range: a long note early in the order keeps
    // every later prefix's latest end in range, but not that of the spans after it.
    if (first < last)
        collect (1, 0, leaves, (std::size_t) first, (std::size_t) last, fromBeat);
    out.reserve (found.size());
    if (found.size() == notes.size())
    {
        // The whole sketch in view: its order is the model's, with nothing to sort or mark.
        for (std::size_t i = 0; i < notes.size(); ++i)
            out.push_back (&notes[i]);
        return;
    }
    if (found.size() < notes.size() / 64 + 64)
    {
        std::sort (found.begin(), found.end());
        for (int i : found)
            out.push_back (&notes[(std::size_t) i]);
        return;
    }
    // Most of a big sketch in view: a bit for each of its notes, read back in the model's order,
    // costs a pass over its words instead of a sort of hundreds of thousands of places per frame.
    foundBits.assign ((notes.size() + 63) / 64, 0);
    for (int i : found)
        foundBits[(std::size_t) i >> 6] |= std::uint64_t { 1 } << ((unsigned) i & 63u);
    for (std::size_t w = 0; w < foundBits.size(); ++w)
        for (auto bits = foundBits[w]; bits != 0; bits &= bits - 1)
            out.push_back (&notes[w * 64 + (std::size_t) __builtin_ctzll (bits)]);
}
} // namespace glimmerkey::pianoroll
