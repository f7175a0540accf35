#include "pianoroll/tuning/SnapBassIndex.h"

#include "theory/TuningApplication.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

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

std::uint64_t bitsOf (double value) noexcept
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

/** Whether the bass search tells the two notes apart by their ids only: it reads their key,
    place, curve origin, pitch points and LFOs, which are the same bit for bit (so -0 is not
    taken for +0, and a value that is not a number is the same as itself), and so they sound the
    very same pitch at every beat and are covered by the same beats. */
bool soundAlike (const model::NoteData& a, const model::NoteData& b) noexcept
{
    const auto samePoints = [] (const std::vector<model::PitchPoint>& x, const std::vector<model::PitchPoint>& y) {
        return x.size() == y.size()
               && std::equal (x.begin(), x.end(), y.begin(), [] (const model::PitchPoint& p, const model::PitchPoint& q) {
                      return bitsOf (p.time) == bitsOf (q.time) && bitsOf (p.pitch) == bitsOf (q.pitch)
                             && bitsOf (p.handleInX) == bitsOf (q.handleInX) && bitsOf (p.handleInY) == bitsOf (q.handleInY)
                             && bitsOf (p.handleOutX) == bitsOf (q.handleOutX) && bitsOf (p.handleOutY) == bitsOf (q.handleOutY)
                             && p.broken == q.broken && p.original == q.original;
                  });
    };
    return a.noteNumber == b.noteNumber && bitsOf (a.startBeat) == bitsOf (b.startBeat)
           && bitsOf (a.lengthBeats) == bitsOf (b.lengthBeats) && bitsOf (a.curveOriginBeat) == bitsOf (b.curveOriginBeat)
           && samePoints (a.pitchPoints, b.pitchPoints) && a.pitchLfos.size() == b.pitchLfos.size()
           && std::equal (a.pitchLfos.begin(), a.pitchLfos.end(), b.pitchLfos.begin(), [&] (const model::PitchLfo& x, const model::PitchLfo& y) {
                  return bitsOf (x.startTime) == bitsOf (y.startTime) && bitsOf (x.endTime) == bitsOf (y.endTime)
                         && samePoints (x.generatedPoints, y.generatedPoints);
              });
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
    for (std::uint32_t i = 0; i < count; ++i)
    {
        ids.push_back (notes[i]->id);
        byId.emplace_back (notes[i]->id, i);
    }
    std::sort (byId.begin(), byId.end());

    // A sketch pasted over itself lies on copies of its notes, and a question weighed every copy
    // sounding at its beat (each one's curve solved for the same pitch as the first): only the
    // first of each set of copies goes into the trees, with one copy of another id to stand in
    // for it when it is the note asking. Copies lie at one start with one length and key: the
    // notes are sorted by those (cheap to compare), and each one's curve is compared only with
    // the first of each set found so far at its place, up to a few sets (notes at a place with
    // more kinds of curve than that are each weighed, as they always were).
    struct Place
    {
        std::uint64_t start, length;
        int key;
        std::uint32_t note;
        bool operator< (const Place& o) const noexcept
        {
            return std::tie (start, length, key, note) < std::tie (o.start, o.length, o.key, o.note);
        }
    };
    std::vector<Place> places;
    places.reserve (count);
    for (std::uint32_t i = 0; i < count; ++i)
        places.push_back ({ bitsOf (notes[i]->startBeat), bitsOf (notes[i]->lengthBeats), notes[i]->noteNumber, i });
    std::sort (places.begin(), places.end());

    otherCopy.assign (count, noCopy);
    std::vector<std::uint32_t> firsts;
    firsts.reserve (count);
    constexpr size_t setsComparedAtAPlace = 8;
    std::uint32_t setsHere[setsComparedAtAPlace];
    size_t sets = 0;
    for (std::uint32_t k = 0; k < count; ++k)
    {
        const auto& place = places[k];
        if (k == 0 || place.start != places[k - 1].start || place.length != places[k - 1].length || place.key != places[k - 1].key)
            sets = 0;
        const auto& note = *notes[place.note];
        size_t set = 0;
        while (set < sets && ! soundAlike (*notes[setsHere[set]], note))
            ++set;
        if (set < sets)
        {
            auto& copy = otherCopy[setsHere[set]];
            if (copy == noCopy && ids[place.note] != ids[setsHere[set]])
                copy = place.note;
            continue;
        }
        if (sets < setsComparedAtAPlace)
            setsHere[sets++] = place.note;
        firsts.push_back (place.note);
    }

    std::vector<CoverTree::Interval> before, atEnd, plain;
    before.reserve (firsts.size());
    atEnd.reserve (firsts.size());
    plain.reserve (firsts.size());
    for (const auto first : firsts)
    {
        // The covering rules of noteCoversBeat for a note other than the tuned one, in the same
        // arithmetic: [s - 1e-9, e - 1e-9), and at the tuned note's end (s + 1e-9, e + 1e-9],
        // which over negated time is [-(e + 1e-9), -(s + 1e-9)).
        const auto& note = *notes[first];
        const double s = note.startBeat, e = note.startBeat + note.lengthBeats;
        const float bound = pitchFloor (note, referenceOffset);
        before.push_back ({ s - 1e-9, e - 1e-9, bound, first });
        atEnd.push_back ({ -(e + 1e-9), -(s + 1e-9), bound, first });
        plain.push_back ({ s, e, bound, first });
    }
    coveringBefore.build (std::move (before));
    coveringAtEnd.build (std::move (atEnd));
    startsUnder.build (std::move (plain));
}

const model::NoteData* SnapBassIndex::weighedFor (std::uint32_t note, int ownId) const noexcept
{
    if (ids[note] != ownId)
        return notes[note];
    return otherCopy[note] != noCopy ? notes[otherCopy[note]] : nullptr;
}

bool SnapBassIndex::anyOtherOnPath (const CoverTree& tree, double x, int ownId) const noexcept
{
    std::size_t path[64];
    const auto nodes = tree.pathTo (x, path);
    for (std::size_t k = 0; k < nodes; ++k)
        for (auto* e = tree.begin (path[k]); e != tree.end (path[k]); ++e)
            if (weighedFor (e->note, ownId) != nullptr)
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
        while (e != end && weighedFor (e->note, ownNoteId) == nullptr)
            ++e;
        if (e != end && (double) e->bound < bass.lowest)
        {
            bass.consider (*weighedFor (e->note, ownNoteId), beat, ownNoteId, referenceOffset, atEnd);
            ++e;
        }
        resume[k] = e;
    }
    for (std::size_t k = 0; k < nodes; ++k)
        for (auto* e = resume[k]; e != tree.end (path[k]) && (double) e->bound < bass.lowest; ++e)
            if (const auto* note = weighedFor (e->note, ownNoteId))
                bass.consider (*note, beat, ownNoteId, referenceOffset, atEnd);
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
