/*
 * Pulls note starts and ends towards a straight, swung or triplet grid. A placement is worked out
 * first from the untouched notes: grids are chosen, notes ordered by start, starts given shifts
 * that chords share, then lengths and warp midpoints derived. quantizeNotes() permutes its own
 * list into that order and applies the placement to it. The placement's arrays are indexed by
 * place in time order, so reaching a note of the original list from there goes through `order`.
 */
#include "engines/QuantizeEngine.h"

#include "model/CurveEvaluation.h"
#include "model/NoteData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

namespace glimmerkey::engines
{
using model::NoteData;

namespace
{
struct StraightLine
{
    double line, distance, halfWidth;
};

StraightLine nearestStraightLine (double e, double step, float swing)
{
    const double P = 2.0 * step;
    const double g = std::floor (e / P) * P;
    // Swing delays only the odd line: with step 0.25 the pair spans 0.5, and the odd line sits at
    // 0.25 for swing 0 but at 0.333 for swing 1.
    const double o = g + (0.5 + (double) swing / 6.0) * P;
    const double dg = std::abs (e - g), dO = std::abs (e - o), dn = std::abs (g + P - e);
    StraightLine nearest { g, dg, 0.0 };
    if (dO < dg)
        nearest = { o, dO, 0.0 };
    if (dn < nearest.distance)
        nearest = { g + P, dn, 0.0 };
    // This holds the whole gap between the two lines around e, which moveTowardsGrid() halves.
    // Swing makes the gaps unequal: 0.333 and 0.167 for step 0.25 and swing 1.
    nearest.halfWidth = o >= e ? o - g : g + P - o;
    return nearest;
}

/** How far a position moves towards its target on a grid of `divisions` per beat (0 outside capture). */
double moveTowardsGrid (double e, int divisions, const QuantizeSettings& s)
{
    const double step = 1.0 / (double) std::max (1, divisions);
    const double P = 2.0 * step, third = P / 3.0;
    const auto straight = nearestStraightLine (e, step, s.swing);
    const double triplet = std::round (e / third) * third;
    const double dt = std::abs (triplet - e);

    const bool useTriplet = s.tupletMode == 1 || (s.tupletMode == 2 && dt < 0.5 * straight.distance);
    const double target = useTriplet ? triplet : straight.line;
    const double window = useTriplet ? third * 0.5 : std::max (straight.halfWidth * 0.5, 1e-9);
    const double move = target - e;
    // A captureRange of 1 reaches halfway to the neighbouring line; smaller values leave positions
    // in the middle of a gap where they are.
    return std::abs (move) > (double) s.captureRange * window ? 0.0 : move;
}
} // namespace

int inferQuantizeGrid (const std::vector<NoteData>& notes, const QuantizeSettings& s, bool ends)
{
    if (notes.empty())
        return 4;

    std::vector<double> positions;
    for (const auto& n : notes)
        positions.push_back (ends ? n.startBeat + n.lengthBeats : n.startBeat);
    const auto [lo, hi] = std::minmax_element (positions.begin(), positions.end());
    // One and two divisions are tried only with four or more positions spread over two beats; two
    // notes at 0 and 1 would fit them by chance, and get 4.
    const bool longMaterial = positions.size() >= 4 && *hi - *lo >= 2.0;

    for (int d : { 1, 2, 4, 8 })
    {
        if (d <= 2 && ! longMaterial)
            continue;
        const double step = 1.0 / d;
        // The tolerance is 0.0875 beats for steps down to 1/4 and shrinks to 0.04375 at 1/8, where
        // the wider value would accept nearly anything.
        const double tolerance = std::min (0.0875, 0.35 * step);
        size_t count = 0;
        for (double e : positions)
            count += nearestStraightLine (e, step, s.swing).distance <= tolerance ? 1 : 0;
        if (100 * count >= 85 * positions.size())
            return d;
    }
    return 4;
}

double findScoopArrival (const NoteData& note, double searchLimit)
{
    // A note shorter than the curves' shortest plays no bend at all.
    if (note.pitchPoints.size() < 2 || ! (note.lengthBeats >= 0.0001))
        return 0.0;
    const bool lfoPlays = std::any_of (note.pitchLfos.begin(), note.pitchLfos.end(),
                                       [] (const model::PitchLfo& lfo) { return ! lfo.generatedPoints.empty(); });
    // The search reads the curve mostly at rising times: walked from segment to segment rather
    // than searched for at each one. An LFO that plays over part of the note is left to the note.
    model::PitchCurveWalker walk (note.pitchPoints);
    return searchScoopArrival (
        [&] (double f) {
            const double x = note.normalizedPosition (note.startBeat + f * note.lengthBeats);
            if (lfoPlays)
                return note.pitchAtNormalized (x);
            // The negated test sends a NaN position to the start of the curve as well.
            return walk.at (! (x >= 0.0) ? 0.0 : std::min (x, 1.0));
        },
        searchLimit);
}

// `notes` has to be the unsorted list the placement was made from. The comparison is exact, so
// even a rounding difference in the length counts as a change.
bool QuantizePlacement::leaves (const std::vector<NoteData>& notes, std::size_t j) const noexcept
{
    const auto& note = notes[order[j]];
    return starts[j] == note.startBeat && lengths[j] == note.lengthBeats && midpoints[j] == 0.0;
}

void QuantizePlacement::place (NoteData& note, std::size_t j) const
{
    note.startBeat = starts[j];
    note.lengthBeats = lengths[j];
    if (midpoints[j] != 0.0)
        note.warpTimes ({ { 0.5, midpoints[j] } });
}

QuantizePlacement placeQuantizedNotes (const std::vector<NoteData>& notes, const QuantizeSettings& s, double tempoBpm)
{
    QuantizePlacement placement;
    if (notes.empty())
        return placement;

    int a = s.startGrid, b = s.endGrid;
    if (s.enabled)
    {
        if (s.startGridAuto)
            a = inferQuantizeGrid (notes, s, false);
        if (s.endGridAuto)
            b = inferQuantizeGrid (notes, s, true);
    }
    placement.startGridUsed = a;
    placement.endGridUsed = b;

    // The notes are read in place, in time order through their places: a copy of them to sort
    // would be a whole selection's notes, curves and all.
    auto& order = placement.order;
    order.resize (notes.size());
    std::iota (order.begin(), order.end(), std::size_t { 0 });
    const auto byStart = [] (const NoteData& x, const NoteData& y) { return x.startBeat < y.startBeat; };
    // Sorting is stable, so notes with equal starts keep their list order; a list already in order
    // keeps the identity.
    if (! std::is_sorted (notes.begin(), notes.end(), byStart))
        std::stable_sort (order.begin(), order.end(),
                          [&notes] (std::size_t x, std::size_t y) { return notes[x].startBeat < notes[y].startBeat; });
    const auto at = [&notes, &order] (std::size_t j) -> const NoteData& { return notes[order[j]]; };

    // This is an alias, not a copy: until the last loop replaces them, `starts` holds the old
    // starts that the chord grouping and the length step still read.
    auto& before = placement.starts;
    before.reserve (notes.size());
    placement.lengths.reserve (notes.size());
    for (std::size_t j = 0; j < notes.size(); ++j)
    {
        before.push_back (at (j).startBeat);
        placement.lengths.push_back (at (j).lengthBeats);
    }
    placement.midpoints.assign (notes.size(), 0.0);
    if (! s.enabled)
        return placement;

    const double step = 1.0 / (double) std::max (1, a);
    std::vector<double> shifts;
    shifts.reserve (notes.size());
    for (std::size_t j = 0; j < notes.size(); ++j)
    {
        const auto& n = at (j);
        // The search limit is 0.16 seconds as a fraction of the note: at 120 bpm that is 0.32
        // beats, so 0.32 of a one-beat note and 0.16 of a two-beat one.
        const double limit = tempoBpm > 1.0 ? (tempoBpm * 0.16 / 60.0) / std::max (n.lengthBeats, 1e-9) : 0.35;
        const double arrival = s.anchorOnArrival && s.startStrength > 0.0001f ? findScoopArrival (n, limit) : 0.0;
        // The arrival is what gets measured against the grid, but the shift is applied to the
        // start, so the scoop travels along with the note.
        shifts.push_back ((double) s.startStrength * moveTowardsGrid (n.startBeat + arrival * n.lengthBeats, a, s));
    }

    if (s.groupChords)
    {
        const double tolerance = std::min (0.45 * step, 0.1);
        for (size_t first = 0; first < notes.size();)
        {
            size_t last = first;
            // Each note is compared with the one before it, so a rolled chord may span more than
            // the tolerance in total.
            while (last + 1 < notes.size() && before[last + 1] - before[last] <= tolerance)
                ++last;
            if (last > first)
            {
                // The shift of least magnitude wins with its sign: 0.05 and -0.02 give -0.02, and
                // one unmoved member holds the whole chord still. Sharing it keeps the spacing
                // inside the chord.
                double smallest = shifts[first];
                for (size_t k = first + 1; k <= last; ++k)
                    if (std::abs (shifts[k]) < std::abs (smallest))
                        smallest = shifts[k];
                std::fill (shifts.begin() + (std::ptrdiff_t) first, shifts.begin() + (std::ptrdiff_t) last + 1, smallest);
            }
            first = last + 1;
        }
    }

    const double endStep = 1.0 / (double) std::max (1, b);
    const double minLength = std::min (endStep, step) * 0.25;
    for (size_t j = 0; j < notes.size(); ++j)
    {
        const double g0 = before[j], L0 = placement.lengths[j], E0 = g0 + L0;
        const double h = std::max (g0 + shifts[j], 0.0);
        // With an anchor the end starts from its old time; otherwise it follows the start, keeping
        // the length. End quantizing then works from this position.
        double T = s.anchorEnd || s.anchorMid ? E0 : E0 + (h - g0);
        if (s.endStrength > 0.0001f && L0 > minLength + 1e-12)
            if (const double move = moveTowardsGrid (T, b, s); move != 0.0)
                T = std::max (T + (double) s.endStrength * move, h + minLength);

        // An overtaken end cannot make the length negative: it stays at least the smaller of the
        // old length and minLength, and never below 0.03125 beats.
        const double length = std::max (T - h, std::max (std::min (L0, minLength), 0.03125));
        placement.starts[j] = h;
        placement.lengths[j] = length;

        if (s.anchorMid && length > 1e-9)
        {
            // Finds the old midpoint in the new span: a note from 1 to 2 whose start moves to 0.8
            // has it at (1.5 - 0.8) / 1.2 = 0.583. Values near the edges or at 0.5 leave the
            // midpoint at 0, meaning no warp.
            const double k = ((g0 + E0) / 2.0 - h) / length;
            if (k > 0.02 && k < 0.98 && std::abs (k - 0.5) > 1e-6)
                placement.midpoints[j] = k;
        }
    }
    return placement;
}

QuantizeResult quantizeNotes (std::vector<NoteData> notes, const QuantizeSettings& s, double tempoBpm,
                              [[maybe_unused]] std::uint32_t seed)
{
    QuantizeResult result;
    if (notes.empty())
        return result;

    const auto placement = placeQuantizedNotes (notes, s, tempoBpm);
    result.startGridUsed = placement.startGridUsed;
    result.endGridUsed = placement.endGridUsed;

    // Notes usually arrive in time order already. When not, each note (curves and all) moves
    // once, round the cycles of the order within the list: sorting the notes themselves would
    // move every one through the sort's buffer at each of its passes, and a second list of a
    // whole sketch's notes is a hundred megabytes to fault in.
    result.startShifts.reserve (notes.size());
    // Shifts are taken before the list is permuted, while `order` still points at the right notes.
    // They include the chord sharing and the stop at beat 0.
    for (std::size_t j = 0; j < notes.size(); ++j)
        result.startShifts.push_back (placement.starts[j] - notes[placement.order[j]].startBeat);
    if (! std::is_sorted (placement.order.begin(), placement.order.end()))
    {
        // order[k] is the note that goes to place k; a place filled takes order[k] = k.
        auto order = placement.order;
        for (std::size_t first = 0; first < order.size(); ++first)
        {
            if (order[first] == first)
                continue;
            // One note is held aside so its slot can be filled. For order {2, 0, 1}, note 2 moves
            // to 0, note 1 to 2, and the held note 0 ends in 1.
            NoteData held = std::move (notes[first]);
            std::size_t place = first;
            while (order[place] != first)
            {
                const std::size_t from = order[place];
                notes[place] = std::move (notes[from]);
                order[place] = place;
                place = from;
            }
            notes[place] = std::move (held);
            order[place] = place;
        }
    }
    // Only now does list index j match place j of the placement.
    for (std::size_t j = 0; j < notes.size(); ++j)
        placement.place (notes[j], j);
    result.notes = std::move (notes);
    return result;
}
} // namespace glimmerkey::engines
