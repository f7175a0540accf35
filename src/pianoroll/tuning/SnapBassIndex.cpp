#include "pianoroll/tuning/SnapBassIndex.h"

#include "theory/TuningApplication.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimmerkey::pianoroll::tuningsnap
{
namespace
{
constexpr double infinity = std::numeric_limits<double>::infinity();

/** A value no point of the curve evaluates below: each segment stays inside its control values
    (a bezier inside its hull, a line between its ends), the ramp in before the first point
    starts at 0. A curve whose times fall or with a value that is not finite has no floor. */
double curveFloor (const std::vector<model::PitchPoint>& points) noexcept
{
    double floor = 0.0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        if (! std::isfinite (p.time) || ! std::isfinite (p.pitch) || ! std::isfinite (p.handleInY)
            || ! std::isfinite (p.handleOutY) || (i > 0 && p.time < points[i - 1].time))
            return -infinity;
        floor = std::min ({ floor, p.pitch, p.pitch + p.handleInY, p.pitch + p.handleOutY });
    }
    return floor;
}

} // namespace

float SnapBassIndex::pitchFloor (const model::NoteData& note, double referenceOffset) noexcept
{
    const double key = theory::soundingKey (note, referenceOffset);
    double floor = key;
    if (! theory::soundsOneKey (note))
    {
        double curve = curveFloor (note.pitchPoints);
        for (const auto& lfo : note.pitchLfos)
            if (! lfo.generatedPoints.empty())
                curve = std::min (curve, curveFloor (lfo.generatedPoints));
        // The margin covers the rounding of a curve's arithmetic, many orders of magnitude over.
        floor = std::min (key, note.noteNumber + curve - referenceOffset - 1e-6);
    }
    if (! (floor >= -1e30))
        return -std::numeric_limits<float>::infinity();
    if (floor > 1e30)
        return std::numeric_limits<float>::max();
    auto rounded = (float) floor;
    if ((double) rounded > floor)
        rounded = std::nextafter (rounded, -std::numeric_limits<float>::infinity());
    return rounded;
}

void SnapBassIndex::CoverTree::build (std::vector<Interval> intervals)
{
    // An interval with an end that is not a number covers no beat, and would break the order.
    intervals.erase (std::remove_if (intervals.begin(), intervals.end(),
                                     [] (const Interval& i) { return std::isnan (i.low) || std::isnan (i.high) || ! (i.low < i.high); }),
                     intervals.end());
    edges.clear();
    edges.reserve (2 * intervals.size());
    for (const auto& i : intervals)
    {
        edges.push_back (i.low);
        edges.push_back (i.high);
    }
    std::sort (edges.begin(), edges.end());
    edges.erase (std::unique (edges.begin(), edges.end()), edges.end());
    slots = edges.size() > 1 ? edges.size() - 1 : 0;
    firstEntry.assign (2 * slots + 1, 0);
    entries.clear();
    if (slots == 0)
        return;

    // The nodes covering each interval's slots [first, last) whole, as in a bottom-up segment
    // tree: counted, then written into each node's stretch of `entries`.
    const auto forEachNode = [this] (const Interval& i, auto&& take) {
        auto first = (std::size_t) (std::lower_bound (edges.begin(), edges.end(), i.low) - edges.begin()) + slots;
        auto last = (std::size_t) (std::lower_bound (edges.begin(), edges.end(), i.high) - edges.begin()) + slots;
        for (; first < last; first >>= 1, last >>= 1)
        {
            if ((first & 1) != 0)
                take (first++);
            if ((last & 1) != 0)
                take (--last);
        }
    };
    for (const auto& i : intervals)
        forEachNode (i, [this] (std::size_t node) { ++firstEntry[node + 1]; });
    for (std::size_t node = 1; node < firstEntry.size(); ++node)
        firstEntry[node] += firstEntry[node - 1];
    entries.resize (firstEntry.back());
    auto next = firstEntry;
    for (const auto& i : intervals)
        forEachNode (i, [&] (std::size_t node) { entries[next[node]++] = { i.bound, i.note }; });
    for (std::size_t node = 1; node < 2 * slots; ++node)
        std::sort (entries.begin() + firstEntry[node], entries.begin() + firstEntry[node + 1],
                   [] (const Entry& a, const Entry& b) { return a.bound < b.bound; });
}

std::size_t SnapBassIndex::CoverTree::pathTo (double x, std::size_t (&path)[64]) const noexcept
{
    const auto after = (std::size_t) (std::upper_bound (edges.begin(), edges.end(), x) - edges.begin());
    if (after == 0 || after > slots)
        return 0;
    std::size_t count = 0;
    for (auto node = after - 1 + slots; node >= 1 && count < 64; node >>= 1)
        path[count++] = node;
    return count;
}

SnapBassIndex::SnapBassIndex (std::vector<const model::NoteData*> list, double offset)
    : notes (std::move (list)), referenceOffset (offset)
{
    const auto count = (std::uint32_t) notes.size();
    ids.reserve (count);
    byId.reserve (count);
    std::vector<CoverTree::Interval> before, atEnd, plain;
    before.reserve (count);
    atEnd.reserve (count);
    plain.reserve (count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto& note = *notes[i];
        ids.push_back (note.id);
        byId.emplace_back (note.id, i);
        // The covering rules of noteCoversBeat for a note other than the tuned one, in the same
        // arithmetic: [s - 1e-9, e - 1e-9), and at the tuned note's end (s + 1e-9, e + 1e-9],
        // which over negated time is [-(e + 1e-9), -(s + 1e-9)).
        const double s = note.startBeat, e = note.startBeat + note.lengthBeats;
        const float bound = pitchFloor (note, referenceOffset);
        before.push_back ({ s - 1e-9, e - 1e-9, bound, i });
        atEnd.push_back ({ -(e + 1e-9), -(s + 1e-9), bound, i });
        plain.push_back ({ s, e, bound, i });
    }
    std::sort (byId.begin(), byId.end());
    coveringBefore.build (std::move (before));
    coveringAtEnd.build (std::move (atEnd));
    startsUnder.build (std::move (plain));
}

bool SnapBassIndex::anyOtherOnPath (const CoverTree& tree, double x, int ownId) const noexcept
{
    std::size_t path[64];
    const auto nodes = tree.pathTo (x, path);
    for (std::size_t k = 0; k < nodes; ++k)
        for (auto* e = tree.begin (path[k]); e != tree.end (path[k]); ++e)
            if (ids[e->note] != ownId)
                return true;
    return false;
}

bool SnapBassIndex::otherSoundsAtStart (const model::NoteData& note) const
{
    return anyOtherOnPath (startsUnder, note.startBeat, note.id);
}

bool SnapBassIndex::otherCovers (double beat, int ownNoteId, bool atEnd) const
{
    return anyOtherOnPath (treeFor (atEnd), atEnd ? -beat : beat, ownNoteId);
}

int SnapBassIndex::pitchClassAt (double beat, int ownNoteId, bool atEnd) const
{
    theory::BassSearch bass;
    const auto& tree = treeFor (atEnd);
    std::size_t path[64];
    const auto nodes = tree.pathTo (atEnd ? -beat : beat, path);
    // Every note on the path covers the beat. The lowest bound of each node first, so the lowest
    // pitch found early stops the rest of each node's list soon; a tie of pitches is a tie of
    // keys, so the order the notes are weighed in never changes the answer.
    const CoverTree::Entry* resume[64];
    for (std::size_t k = 0; k < nodes; ++k)
    {
        auto* e = tree.begin (path[k]);
        const auto* end = tree.end (path[k]);
        while (e != end && ids[e->note] == ownNoteId)
            ++e;
        if (e != end && (double) e->bound < bass.lowest)
        {
            bass.consider (*notes[e->note], beat, ownNoteId, referenceOffset, atEnd);
            ++e;
        }
        resume[k] = e;
    }
    for (std::size_t k = 0; k < nodes; ++k)
        for (auto* e = resume[k]; e != tree.end (path[k]) && (double) e->bound < bass.lowest; ++e)
            if (ids[e->note] != ownNoteId)
                bass.consider (*notes[e->note], beat, ownNoteId, referenceOffset, atEnd);
    // The tuned note covers its whole closed span, which the trees' rules may leave out.
    // A note's points ask one after another: its place is looked up once. (No place is all ones:
    // the notes' count fits 32 bits, so the word never packed is never taken for a note's.)
    const auto ownIdBits = (std::uint64_t) (std::uint32_t) ownNoteId << 32;
    auto last = lastOwn.load (std::memory_order_relaxed);
    if ((last & ~std::uint64_t { 0xffffffffu }) != ownIdBits || (std::uint32_t) last == 0xffffffffu)
    {
        const auto at = (std::uint32_t) (std::lower_bound (byId.begin(), byId.end(), std::pair<int, std::uint32_t> { ownNoteId, 0 })
                                         - byId.begin());
        last = ownIdBits | at;
        lastOwn.store (last, std::memory_order_relaxed);
    }
    for (std::size_t own = (std::uint32_t) last; own < byId.size() && byId[own].first == ownNoteId; ++own)
        bass.consider (*notes[byId[own].second], beat, ownNoteId, referenceOffset, atEnd);
    return bass.pitchClass;
}
} // namespace glimmerkey::pianoroll::tuningsnap
