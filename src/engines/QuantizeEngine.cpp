#include "engines/QuantizeEngine.h"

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
    const double o = g + (0.5 + (double) swing / 6.0) * P;
    const double dg = std::abs (e - g), dO = std::abs (e - o), dn = std::abs (g + P - e);
    StraightLine nearest { g, dg, 0.0 };
    if (dO < dg)
        nearest = { o, dO, 0.0 };
    if (dn < nearest.distance)
        nearest = { g + P, dn, 0.0 };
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
    const bool longMaterial = positions.size() >= 4 && *hi - *lo >= 2.0;

    for (int d : { 1, 2, 4, 8 })
    {
        if (d <= 2 && ! longMaterial)
            continue;
        const double step = 1.0 / d;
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
    if (note.pitchPoints.size() < 2 || ! (note.lengthBeats > 1e-9))
        return 0.0;

    const auto p = [&note] (double f) { return note.pitchAt (note.startBeat + f * note.lengthBeats); };

    double body[8];
    for (int k = 0; k < 8; ++k)
        body[k] = p (0.50 + 0.04 * k);
    std::sort (std::begin (body), std::end (body));
    if (body[7] - body[0] > 0.3)
        return 0.0;
    const double c = 0.5 * (body[3] + body[4]);

    const double start = p (0.0);
    if (std::abs (start - c) < 0.5)
        return 0.0;

    const double limit = std::clamp (searchLimit, 0.025, 0.6);
    const double dir = c > start ? 1.0 : -1.0;
    double previous = start;
    int toward = 0;
    for (int steps = 0;; ++steps)
    {
        const double f = 0.025 * (steps + 1);
        if (f > limit + 1e-12)
            return 0.0;
        const double v = p (f);
        if ((v - previous) * dir >= -0.02)
            ++toward;
        const double next = p (f + 0.025);
        if (std::abs (v - c) <= 0.12 && std::abs (next - v) <= 0.08 && std::abs (p (f + 0.05) - next) <= 0.08)
            return 4 * toward >= 3 * (steps + 1) ? f : 0.0;
        previous = v;
    }
}

QuantizeResult quantizeNotes (std::vector<NoteData> notes, const QuantizeSettings& s, double tempoBpm,
                              [[maybe_unused]] std::uint32_t seed)
{
    QuantizeResult result;
    if (notes.empty())
        return result;

    int a = s.startGrid, b = s.endGrid;
    if (s.enabled)
    {
        if (s.startGridAuto)
            a = inferQuantizeGrid (notes, s, false);
        if (s.endGridAuto)
            b = inferQuantizeGrid (notes, s, true);
    }
    result.startGridUsed = a;
    result.endGridUsed = b;

    // Notes usually arrive in time order already. When not, their places are sorted and each
    // note (curves and all) then moves once, round the cycles of the order within the list:
    // sorting the notes themselves would move every one through the sort's buffer at each of its
    // passes, and a second list of a whole sketch's notes is a hundred megabytes to fault in.
    const auto byStart = [] (const NoteData& x, const NoteData& y) { return x.startBeat < y.startBeat; };
    if (! std::is_sorted (notes.begin(), notes.end(), byStart))
    {
        std::vector<std::size_t> order (notes.size());
        std::iota (order.begin(), order.end(), std::size_t { 0 });
        std::stable_sort (order.begin(), order.end(),
                          [&notes] (std::size_t x, std::size_t y) { return notes[x].startBeat < notes[y].startBeat; });
        // order[k] is the note that goes to place k; a place filled takes order[k] = k.
        for (std::size_t first = 0; first < order.size(); ++first)
        {
            if (order[first] == first)
                continue;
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
    std::vector<double> before;
    before.reserve (notes.size());
    for (const auto& n : notes)
        before.push_back (n.startBeat);

    if (s.enabled)
    {
        const double step = 1.0 / (double) std::max (1, a);
        std::vector<double> shifts;
        shifts.reserve (notes.size());
        for (const auto& n : notes)
        {
            const double limit = tempoBpm > 1.0 ? (tempoBpm * 0.16 / 60.0) / std::max (n.lengthBeats, 1e-9) : 0.35;
            const double arrival = s.anchorOnArrival && s.startStrength > 0.0001f ? findScoopArrival (n, limit) : 0.0;
            shifts.push_back ((double) s.startStrength * moveTowardsGrid (n.startBeat + arrival * n.lengthBeats, a, s));
        }

        if (s.groupChords)
        {
            const double tolerance = std::min (0.45 * step, 0.1);
            for (size_t first = 0; first < notes.size();)
            {
                size_t last = first;
                while (last + 1 < notes.size() && before[last + 1] - before[last] <= tolerance)
                    ++last;
                if (last > first)
                {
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
            auto& n = notes[j];
            const double g0 = before[j], L0 = n.lengthBeats, E0 = g0 + L0;
            const double h = std::max (g0 + shifts[j], 0.0);
            double T = s.anchorEnd || s.anchorMid ? E0 : E0 + (h - g0);
            if (s.endStrength > 0.0001f && L0 > minLength + 1e-12)
                if (const double move = moveTowardsGrid (T, b, s); move != 0.0)
                    T = std::max (T + (double) s.endStrength * move, h + minLength);

            n.startBeat = h;
            n.lengthBeats = std::max (T - h, std::max (std::min (L0, minLength), 0.03125));

            if (s.anchorMid && n.lengthBeats > 1e-9)
            {
                const double k = ((g0 + E0) / 2.0 - h) / n.lengthBeats;
                if (k > 0.02 && k < 0.98 && std::abs (k - 0.5) > 1e-6)
                    n.warpTimes ({ { 0.5, k } });
            }
        }
    }

    result.startShifts.reserve (notes.size());
    for (size_t j = 0; j < notes.size(); ++j)
        result.startShifts.push_back (notes[j].startBeat - before[j]);
    result.notes = std::move (notes);
    return result;
}
} // namespace glimmerkey::engines
