/*
 * Finds regular vibrato in a note's pitch points and turns each steady stretch into a pitch LFO
 * over a simplified centre line. Pitch points give extrema, extrema give runs of large
 * half-cycles, runs give evenly timed segments, and Detector builds a candidate from each segment
 * it accepts. The search then merges the candidates into a trial curve, renders a sine, a triangle
 * and a square on it, and keeps a candidate whose best error stays within its tolerance. The
 * working lists belong to the thread and are overwritten by its next search. Three index spaces
 * must not be mixed: pitch points, extrema and half-cycles, where half-cycle k lies between
 * extrema k and k + 1.
 */
#include "voice/takes/LFODetect.h"

#include "model/CurveEvaluation.h"
#include "platform/ThreadScratch.h"
#include "voice/takes/LfoRenderer.h"
#include "voice/takes/LfoTrialFit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace glimmerkey::voice
{
using model::NoteData;
using model::PitchLfo;
using model::PitchPoint;

namespace
{
// Handles are offsets from the point, not absolute positions; left at zero they make a plain
// corner.
PitchPoint shapePoint (double t, double v, double inX = 0, double inY = 0, double outX = 0, double outY = 0)
{
    return { t, v, inX, inY, outX, outY, false, false };
}

// A confirmed turning point. The index refers to the note's pitch points, so a crossing can later
// be searched between two extrema.
struct Extremum
{
    int index;
    double time;
    double value;
    bool isMax;
};

/** The lists one thread's searches reuse from note to note: a selection of thousands of notes is
    searched without growing a dozen small lists for each. */
struct SearchRoom
{
    std::vector<Extremum> extrema;
    // Runs hold inclusive half-cycle numbers, segments hold inclusive extremum numbers, and ranges
    // hold centre-line indexes still to be split.
    std::vector<std::pair<int, int>> runs, segments, ranges;
    std::vector<double> halfPeriods, sorted, positions, speeds, amplitudes, amplitudePositions, deviations,
        envelopePositions;
    std::vector<char> keep;
    std::vector<LFODetect::Candidate> candidates;
    std::vector<PitchPoint> trial;
    // Serves twice in one search: first with every flag set to build the trial curve, then as the
    // record of captured candidates.
    std::vector<bool> selected;
};

SearchRoom& searchRoom()
{
    thread_local platform::ThreadScratch<SearchRoom> room;
    return room.get();
}

/** The median (the upper one of an even count), sorted in `room`. */
double medianOf (const std::vector<double>& values, std::vector<double>& room)
{
    // The two lists must be different objects, since a vector cannot be assigned from its own
    // iterators. The input must not be empty, because the middle element is read without a check:
    // { 4, 1, 3, 2 } gives index 2 of the sorted list, which is 3.
    room.assign (values.begin(), values.end());
    std::sort (room.begin(), room.end());
    return room[room.size() / 2];
}

/** Time where the pitch curve between two point indexes first crosses `mid` in one direction. */
std::optional<double> findCrossing (const std::vector<PitchPoint>& pts, int from, int to, double mid, bool rising)
{
    for (int p = from; p < to; ++p)
    {
        const double a = pts[(size_t) p].pitch, b = pts[(size_t) p + 1].pitch;
        // One side of each comparison includes equality, so a point lying exactly on the middle
        // belongs to one of its two neighbouring steps and is not counted twice.
        const bool crosses = rising ? (a < mid && b >= mid) : (a >= mid && b < mid);
        if (crosses)
        {
            // Interpolates in a straight line and ignores handles. From pitch 60.0 at time 1.00 to
            // 60.4 at 1.02, a middle of 60.1 is reached a quarter of the way, at 1.005. The
            // divisor keeps the sign of the step when it is tiny.
            const double divisor = std::abs (b - a) < 1e-12 ? (b >= a ? 1e-12 : -1e-12) : b - a;
            return pts[(size_t) p].time + (mid - a) / divisor * (pts[(size_t) p + 1].time - pts[(size_t) p].time);
        }
    }
    return std::nullopt;
}

// Zigzag search: a maximum is confirmed once the pitch has fallen more than the hysteresis below
// it, a minimum once it has risen as much above it. The state makes maxima and minima alternate,
// which the half-cycle code relies on. The last turn of the take is left out unless a later point
// confirms it. The point list must not be empty.
void findExtrema (const std::vector<PitchPoint>& pts, double hysteresis, std::vector<Extremum>& extrema)
{
    enum class State { neutral, afterMax, afterMin };
    extrema.clear();
    double runMax = pts[0].pitch, runMin = pts[0].pitch;
    int maxIndex = 0, minIndex = 0;
    State state = State::neutral;

    for (int i = 1; i < (int) pts.size(); ++i)
    {
        const double v = pts[(size_t) i].pitch;
        if (v > runMax)
        {
            runMax = v;
            maxIndex = i;
        }
        if (v < runMin)
        {
            runMin = v;
            minIndex = i;
        }

        if (state != State::afterMax && v < runMax - hysteresis)
        {
            extrema.push_back ({ maxIndex, pts[(size_t) maxIndex].time, runMax, true });
            state = State::afterMax;
            // The search for the next minimum starts at the confirming point. Without this reset,
            // a lower pitch from before the maximum would still be the running minimum and would
            // be reported out of time order.
            runMin = v;
            minIndex = i;
        }
        else if (state != State::afterMin && v > runMin + hysteresis)
        {
            extrema.push_back ({ minIndex, pts[(size_t) minIndex].time, runMin, false });
            state = State::afterMin;
            runMax = v;
            maxIndex = i;
        }
    }
    // A take usually starts somewhere in a swing, not at a turning point: its first point counts as
    // an extremum only when the swing from it is a full one. A start mid-rise would otherwise give
    // the centre line a crossing that is not one, and a speed envelope to match.
    if (extrema.size() >= 3 && extrema[0].index == 0
        && std::abs (extrema[1].value - extrema[0].value) < 0.75 * std::abs (extrema[2].value - extrema[1].value))
        extrema.erase (extrema.begin());
}

/** Keeps the points of a centre line that deviate from their chord by more than the tolerance. */
void reduceCentreLine (std::vector<PitchPoint>& line, double tolerance, SearchRoom& room)
{
    // Splits recursively at the farthest point, with a list of open ranges in place of real
    // recursion. Distance is measured in pitch at equal time, not perpendicular to the chord. Both
    // ends are always kept, so the start and end times of the line survive.
    const int n = (int) line.size();
    if (n <= 2)
        return;

    auto& keep = room.keep;
    keep.assign ((size_t) n, 0);
    keep.front() = keep.back() = 1;
    auto& ranges = room.ranges;
    ranges.assign (1, { 0, n - 1 });
    while (! ranges.empty())
    {
        const auto [a, b] = ranges.back();
        ranges.pop_back();
        // Neighbouring points have nothing between them to test.
        if (b - a < 2)
            continue;
        const double span = line[(size_t) b].time - line[(size_t) a].time;
        double farthest = -1.0;
        int index = a;
        for (int i = a + 1; i < b; ++i)
        {
            // Points sharing one time have no slope, so the chord is then taken as level at the
            // start pitch.
            const double chord = span <= 1e-12
                                     ? line[(size_t) a].pitch
                                     : line[(size_t) a].pitch
                                           + (line[(size_t) b].pitch - line[(size_t) a].pitch)
                                                 * (line[(size_t) i].time - line[(size_t) a].time) / span;
            const double d = std::abs (line[(size_t) i].pitch - chord);
            if (d > farthest)
            {
                farthest = d;
                index = i;
            }
        }
        if (farthest > tolerance)
        {
            keep[(size_t) index] = 1;
            // Both halves share the split point as an end, so no point is dropped from the test.
            // The order of the two halves does not matter, because the result is kept as flags.
            ranges.emplace_back (index, b);
            ranges.emplace_back (a, index);
        }
    }

    // The kept points move down in place, in order.
    size_t kept = 0;
    for (int i = 0; i < n; ++i)
        if (keep[(size_t) i])
            line[kept++] = line[(size_t) i];
    line.resize (kept);
}

/** Replaces a centre line by one Bezier segment when it fits within 0.12 semitones RMS. */
void fitCentreLineBezier (std::vector<PitchPoint>& line)
{
    // Least-squares fit of a cubic whose ends stay on the first and last point; the two inner
    // control points are the unknowns. Each point's curve parameter is its share of the time span,
    // so the points' times enter as weights and not just as targets.
    const auto& first = line.front();
    const auto& last = line.back();
    const double span = last.time - first.time;
    if (span <= 0.0)
        return;

    double s11 = 0, s12 = 0, s22 = 0, rt1 = 0, rt2 = 0, rv1 = 0, rv2 = 0;
    for (const auto& p : line)
    {
        const double u = (p.time - first.time) / span, w = 1.0 - u;
        const double b0 = w * w * w, b1 = 3 * u * w * w, b2 = 3 * u * u * w, b3 = u * u * u;
        s11 += b1 * b1;
        s12 += b1 * b2;
        s22 += b2 * b2;
        // What remains of the point after the fixed end points have taken their share; the inner
        // control points have to explain this rest.
        const double rt = p.time - b0 * first.time - b3 * last.time;
        const double rv = p.pitch - b0 * first.pitch - b3 * last.pitch;
        rt1 += b1 * rt;
        rt2 += b2 * rt;
        rv1 += b1 * rv;
        rv2 += b2 * rv;
    }
    const double det = s11 * s22 - s12 * s12;
    // A line of three points has a single interior point, too little to determine two control
    // points. The determinant is then zero and the line stays as it is.
    if (std::abs (det) <= 1e-12)
        return;

    // Copies, because the references point into the line that the last statement replaces. The
    // solved control points become offsets from their end point, and the time offsets are clamped
    // so that no handle reaches outside the segment.
    PitchPoint a = first, b = last;
    a.handleOutX = std::clamp ((rt1 * s22 - rt2 * s12) / det - first.time, 0.0, span);
    a.handleOutY = (rv1 * s22 - rv2 * s12) / det - first.pitch;
    b.handleInX = std::clamp ((s11 * rt2 - s12 * rt1) / det - last.time, -span, 0.0);
    b.handleInY = (s11 * rv2 - s12 * rv1) / det - last.pitch;
    a.broken = b.broken = true;

    const PitchPoint segment[] { a, b };
    double sumSquares = 0.0;
    for (const auto& p : line)
    {
        // The error is measured on the evaluated curve at each point's own time, not on the fit's
        // parameter, so it also covers the effect of the clamping.
        const double d = model::evaluatePitchCurve (segment, 2, p.time) - p.pitch;
        sumSquares += d * d;
    }
    if (std::sqrt (sumSquares / (double) line.size()) <= 0.12)
        line.assign (segment, segment + 2);
}

class Detector
{
public:
    // Keeps references to the note's points, the options and the room, so all three must outlive
    // the detector. The extrema list is the room's own list under a shorter name.
    Detector (const NoteData& note, const LFODetect::Options& o, LFODetect::Stats* s, SearchRoom& r)
        : pts (note.pitchPoints), options (o), stats (s), room (r), extrema (r.extrema)
    {
    }

    /** The candidates into `candidates` (its entries' room reused). */
    void findCandidates (std::vector<LFODetect::Candidate>& candidates)
    {
        // Half the minimum swing is enough to confirm a turn, so small half-cycles still show up
        // as extrema and can be counted as gaps inside a run.
        findExtrema (pts, options.minSwing / 2.0, extrema);
        if (stats != nullptr)
            stats->extremaCount = (int) extrema.size();
        // N half-cycles need N + 1 extrema: with three cycles that is six half-cycles and seven
        // extrema.
        if ((int) extrema.size() < 2 * options.minCycles + 1)
        {
            candidates.clear();
            return;
        }

        size_t found = 0;
        findSegments();
        for (const auto& [first, last] : room.segments)
        {
            // The entry is advanced only after a successful build, so a rejected segment's entry
            // is filled again by the next segment. The resize below cuts off entries left over
            // from an earlier search.
            if (found == candidates.size())
                candidates.emplace_back();
            if (buildCandidate (first, last, candidates[found]))
                ++found;
        }
        candidates.resize (found);

        if (stats != nullptr)
            stats->candidateCount = (int) candidates.size();
    }

private:
    bool bigHalfCycle (int k) const
    {
        return std::abs (extrema[(size_t) k + 1].value - extrema[(size_t) k].value) >= options.minSwing;
    }

    /** Runs of big half-cycles, then their steady streaks: each streak as (first, last) extremum,
        into room.segments. */
    void findSegments()
    {
        const int halfCycles = (int) extrema.size() - 1;
        auto& runs = room.runs; // first and last half-cycle
        runs.clear();
        for (int l = 0; l < halfCycles;)
        {
            if (! bigHalfCycle (l))
            {
                ++l;
                continue;
            }
            // Small half-cycles are bridged while no more than maxGap follow one another. With
            // maxGap 3, three small ones between two large ones stay in the run and a fourth ends
            // it. Small ones at the end are trimmed, since the run ends at its last large
            // half-cycle.
            int last = l, gap = 0;
            for (int k = l + 1; k < halfCycles; ++k)
            {
                if (bigHalfCycle (k))
                {
                    last = k;
                    gap = 0;
                }
                else if (++gap > options.maxGap)
                {
                    break;
                }
            }
            runs.emplace_back (l, last);
            l = last + 1;
        }

        if (stats != nullptr)
        {
            stats->runCount = (int) runs.size();
            // Counted in extrema, hence one more than the number of half-cycles.
            for (const auto& [l, last] : runs)
                stats->longestRun = std::max (stats->longestRun, last - l + 2);
        }

        const int needed = 2 * options.minCycles;
        auto& segments = room.segments;
        segments.clear();
        for (const auto& [l, last] : runs)
        {
            if (last - l + 1 < needed)
            {
                if (stats != nullptr)
                    ++stats->shortRuns;
                continue;
            }

            auto& halfPeriods = room.halfPeriods;
            halfPeriods.clear();
            for (int k = l; k <= last; ++k)
                halfPeriods.push_back (extrema[(size_t) k + 1].time - extrema[(size_t) k].time);
            // The median sets the usual half-period of this run, so a few very long or short
            // half-cycles hardly move the limits that are meant to find them.
            const double median = medianOf (halfPeriods, room.sorted);
            if (median <= 1e-9)
                continue;

            bool found = false;
            int streakStart = l;
            // Takes the half-cycles from streakStart up to, but not including, the given one.
            // Their last extremum has the same number as that excluded half-cycle, so the stored
            // pair is inclusive at both ends.
            const auto closeStreak = [&] (int endExclusive) {
                if (endExclusive - streakStart >= needed)
                {
                    segments.emplace_back (streakStart, endExclusive); // extrema streakStart .. endExclusive
                    found = true;
                }
            };
            for (int k = l; k <= last; ++k)
            {
                const double hp = halfPeriods[(size_t) (k - l)];
                // With a median of 0.10 and ratios of 0.3 and 3.0, half-periods from 0.03 to 0.30
                // pass. An irregular half-cycle splits the run and belongs to neither side.
                if (hp < median * options.periodLowRatio || hp > median * options.periodHighRatio)
                {
                    // The streak must be closed before its start moves on, because the lambda
                    // reads streakStart by reference.
                    closeStreak (k);
                    streakStart = k + 1;
                }
            }
            closeStreak (last + 1);

            if (! found && stats != nullptr)
                ++stats->irregularRuns;
        }
    }

    // Straight interpolation between neighbouring crossings, which must be in time order. The list
    // must not be empty, as a time outside it gets the first crossing's pitch; the depth
    // measurement skips such times beforehand.
    double centreValueAt (const std::vector<PitchPoint>& crossings, double time) const
    {
        for (size_t c = 0; c + 1 < crossings.size(); ++c)
        {
            const auto& a = crossings[c];
            const auto& b = crossings[c + 1];
            if (time >= a.time && time <= b.time)
            {
                const double span = b.time - a.time;
                return span <= 0.0 ? a.pitch : a.pitch + (b.pitch - a.pitch) * (time - a.time) / span;
            }
        }
        return crossings.front().pitch;
    }

    /** Builds the candidate of extrema m..e into `candidate` (its centre line's room reused);
        false when the stretch gives none. */
    bool buildCandidate (int m, int e, LFODetect::Candidate& candidate) const
    {
        // The entry may hold an earlier candidate. Resetting the LFO also empties its speed
        // envelope, and an empty envelope is read further down as evenly spaced vibrato.
        candidate.centreLine.clear();
        candidate.firstIndex = candidate.lastIndex = 0;
        candidate.inverted = false;
        candidate.lfo = {};
        auto& line = candidate.centreLine;
        auto& lfo = candidate.lfo;

        // Centre line: the rising mid-crossings of the half-cycles that start at a minimum.
        for (int k = m; k < e; ++k)
        {
            const auto& a = extrema[(size_t) k];
            const auto& b = extrema[(size_t) k + 1];
            if (a.isMax)
                continue;
            const double mid = 0.5 * (a.value + b.value);
            if (const auto time = findCrossing (pts, a.index, b.index, mid, true))
                line.push_back (shapePoint (*time, mid));
        }
        // Each pair of neighbouring rising crossings encloses one cycle, so N cycles need N + 1
        // crossings. For three cycles that means eight extrema when the stretch starts on a
        // minimum and nine when it starts on a maximum.
        if ((int) line.size() < options.minCycles + 1)
            return false;
        double cycles = (double) line.size() - 1.0;

        // Narrows the covered points to those between the first and the last crossing, because the
        // LFO begins and ends on the centre line and not at an extremum.
        int first = extrema[(size_t) m].index;
        while (first < (int) pts.size() - 1 && pts[(size_t) first].time < line.front().time)
            ++first;
        int last = extrema[(size_t) e].index;
        while (last > 0 && pts[(size_t) last].time > line.back().time)
            --last;
        if (first >= last)
            return false;

        // Speed: how evenly the cycles are spaced.
        const double T0 = line.front().time, T1 = line.back().time, span = T1 - T0;
        auto& positions = room.positions;
        auto& speeds = room.speeds;
        positions.clear();
        speeds.clear();
        for (size_t c = 0; c + 1 < line.size(); ++c)
        {
            const double duration = line[c + 1].time - line[c].time;
            // Speed is the mean cycle length divided by this cycle's length: with a mean of 0.20,
            // a cycle of 0.16 has speed 1.25. Each speed is placed at the middle of its cycle, on
            // a scale from 0 to 1 over the stretch.
            speeds.push_back (std::clamp ((span / cycles) / std::max (duration, 1e-9), 0.25, 4.0));
            positions.push_back ((0.5 * (line[c].time + line[c + 1].time) - T0) / std::max (span, 1e-9));
        }
        const double K = (double) speeds.size();
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (size_t c = 0; c < speeds.size(); ++c)
        {
            sx += positions[c];
            sy += speeds[c];
            sxx += positions[c] * positions[c];
            sxy += positions[c] * speeds[c];
        }
        // Straight-line fit of speed against position. The intercept is the speed at position 0,
        // and intercept plus slope the speed at position 1.
        const double denominator = K * sxx - sx * sx;
        const double slope = denominator > 1e-12 ? (K * sxy - sx * sy) / denominator : 0.0;
        const double intercept = (sy - slope * sx) / K;
        double largestResidual = 0.0;
        for (size_t c = 0; c < speeds.size(); ++c)
            largestResidual = std::max (largestResidual, std::abs (speeds[c] - (intercept + slope * positions[c])));
        const double startSpeed = std::clamp (intercept, 0.25, 4.0);
        const double endSpeed = std::clamp (intercept + slope, 0.25, 4.0);

        auto& envelope = lfo.speedPoints;
        // Three outcomes: speeds that stray from the fitted line get a point for each cycle, a
        // clear steady drift gets just two points, and anything else leaves the envelope empty for
        // constant speed.
        if (largestResidual > 0.18 && cycles >= 3 && cycles <= 24)
        {
            envelope.reserve (speeds.size() + 2);
            envelope.push_back (shapePoint (0.0, speeds.front()));
            for (size_t c = 0; c < speeds.size(); ++c)
                envelope.push_back (shapePoint (positions[c], speeds[c]));
            envelope.push_back (shapePoint (1.0, speeds.back()));
        }
        else if (std::abs (startSpeed - endSpeed) > 0.05)
        {
            envelope = { shapePoint (0.0, startSpeed), shapePoint (1.0, endSpeed) };
        }
        // The area under the envelope, by trapezoids, is its mean speed. Dividing the measured
        // cycles by it keeps the product of cycle count and mean speed equal to what was counted:
        // six cycles under a mean of 1.2 are stored as five.
        double integral = 1.0;
        if (! envelope.empty())
        {
            integral = 0.0;
            for (size_t k = 0; k + 1 < envelope.size(); ++k)
                integral += 0.5 * (envelope[k].pitch + envelope[k + 1].pitch) * (envelope[k + 1].time - envelope[k].time);
        }
        double lfoCycles = cycles / std::max (integral, 0.05);

        // Depth: a robust estimate of the swing around the centre line.
        auto& amplitudes = room.amplitudes;
        auto& amplitudePositions = room.amplitudePositions;
        amplitudes.clear();
        amplitudePositions.clear();
        for (int k = m; k <= e; ++k)
        {
            const auto& x = extrema[(size_t) k];
            // The centre line is known just between the first and last crossing, so extrema
            // outside have no reference to measure from.
            if (x.time < T0 || x.time > T1)
                continue;
            amplitudes.push_back (std::abs (x.value - centreValueAt (line, x.time)));
            amplitudePositions.push_back ((x.time - T0) / std::max (span, 1e-9));
        }
        if (amplitudes.empty())
            return false;
        const double A = *std::max_element (amplitudes.begin(), amplitudes.end());
        // Amplitude counts from the centre, half of the swing between two extrema, hence half the
        // minimum swing.
        if (A < options.minSwing / 2.0)
            return false;
        const double med = medianOf (amplitudes, room.sorted);
        auto& deviations = room.deviations;
        deviations.clear();
        for (double a : amplitudes)
            deviations.push_back (std::abs (a - med));
        const double mad = medianOf (deviations, room.sorted);
        // The depth may exceed the median by a multiple of the typical deviation, but never the
        // largest amplitude. Amplitudes 0.30, 0.32, 0.34 and 0.90 have median 0.34 and deviation
        // 0.04, which gives about 0.52, so the single large swing does not set the depth.
        const double depth = std::max (med, std::min (A, med + 4.4478 * mad));
        if (depth < options.minSwing / 2.0)
            return false;
        lfo.depth = depth;

        const double smallest = *std::min_element (amplitudes.begin(), amplitudes.end());
        // A depth envelope is added when the smallest amplitude is below nine tenths of the
        // largest. At least three amplitudes are required, which also keeps the division by P - 1
        // below from being by zero.
        if (A > 1e-9 && smallest / A < 0.9 && amplitudes.size() >= 3)
        {
            const auto nearest = [] (const std::vector<double>& list, double position) {
                size_t best = 0;
                for (size_t k = 1; k < list.size(); ++k)
                    if (std::abs (list[k] - position) < std::abs (list[best] - position))
                        best = k;
                return best;
            };
            const size_t P = std::min<size_t> (amplitudes.size(), 4);
            lfo.depthPoints.reserve (P);
            auto& envelopePositions = room.envelopePositions;
            envelopePositions.clear();
            for (size_t j = 0; j < P; ++j)
            {
                const double position = (double) j / (double) (P - 1);
                envelopePositions.push_back (position);
                // Samples the nearest measured amplitude without interpolating; on a tie the
                // earlier one wins. Amplitudes above the depth are cut to 1.
                const double a = amplitudes[nearest (amplitudePositions, position)];
                lfo.depthPoints.push_back (shapePoint (position, std::clamp (a / depth, 0.05, 1.0)));
            }
            // This ends because A was taken from the same list. The envelope point nearest to the
            // largest swing is then raised to 1, so the full depth is reached even if the samples
            // missed that swing.
            size_t peakAmplitude = 0;
            while (amplitudes[peakAmplitude] < A - 1e-12)
                ++peakAmplitude;
            lfo.depthPoints[nearest (envelopePositions, amplitudePositions[peakAmplitude])].pitch = 1.0;
        }

        // Half-cycle extensions at either end, only for evenly spaced vibrato.
        if (envelope.empty())
        {
            double extension = 0.0;
            const auto& em = extrema[(size_t) m];
            // A stretch that starts on a maximum falls first. Its falling crossing becomes the new
            // start, half a cycle before the first rising one, and the shape has to be turned
            // upside down to begin downward.
            if (em.isMax && m + 1 < (int) extrema.size())
            {
                const auto& next = extrema[(size_t) m + 1];
                const double mid = 0.5 * (em.value + next.value);
                if (const auto time = findCrossing (pts, em.index, next.index, mid, false))
                {
                    line.insert (line.begin(), shapePoint (*time, mid));
                    candidate.inverted = true;
                    extension += 0.5;
                }
            }
            const auto& ee = extrema[(size_t) e];
            // Ending on a minimum means one more falling half-cycle after the last rising
            // crossing. Extended at both ends, three counted cycles become four.
            if (! ee.isMax && e - 1 >= 0)
            {
                const auto& previous = extrema[(size_t) e - 1];
                const double mid = 0.5 * (previous.value + ee.value);
                if (const auto time = findCrossing (pts, previous.index, ee.index, mid, false))
                {
                    line.push_back (shapePoint (*time, mid));
                    extension += 0.5;
                }
            }
            lfoCycles += extension;
            // The line has grown, so the covered points must grow with it; otherwise raw points
            // would remain in the merged curve inside the LFO's range.
            while (first > 0 && pts[(size_t) first - 1].time >= line.front().time)
                --first;
            while (last + 1 < (int) pts.size() && pts[(size_t) last + 1].time <= line.back().time)
                ++last;
        }

        // A tail shorter than a cycle and a quarter that keeps swinging joins the LFO.
        if (envelope.empty() && line.size() >= 2)
        {
            const double cycleLength = lfoCycles <= 0.05 ? 0.0 : (line.back().time - line.front().time) / lfoCycles;
            const auto& end = pts.back();
            const double tail = end.time - line.back().time;
            if (cycleLength > 1e-6 && tail > 1e-6 && tail < 1.25 * cycleLength)
            {
                const double centre = line.back().pitch;
                bool steady = true;
                // All remaining points must stay near the last centre pitch: with a depth of 0.40
                // the limit is 0.51. One point beyond it leaves the whole tail outside the LFO.
                for (int k = last; k < (int) pts.size(); ++k)
                    steady = steady && std::abs (pts[(size_t) k].pitch - centre) <= 1.15 * depth + 0.05;
                if (steady)
                {
                    // The tail keeps the centre: the note's last raw point sits up to a depth away
                    // from it, and a centre line bent toward it would add that swing to the LFO's own.
                    PitchPoint tailEnd;
                    tailEnd.time = end.time;
                    tailEnd.pitch = centre;
                    line.push_back (tailEnd);
                    // The tail adds its length in cycles, so the cycle length stays the same over
                    // the longer range.
                    lfoCycles += tail / cycleLength;
                    last = (int) pts.size() - 1;
                }
            }
        }

        // Centre line reduction.
        if (line.size() > 2)
        {
            reduceCentreLine (line, 0.12, room);
            if (line.size() > 2)
            {
                double lo = line.front().pitch, hi = lo, sum = 0.0;
                for (const auto& p : line)
                {
                    lo = std::min (lo, p.pitch);
                    hi = std::max (hi, p.pitch);
                    sum += p.pitch;
                }
                // A centre that moves by half a semitone or less becomes level at the mean of the
                // remaining points, and a mean within 0.15 of a whole semitone snaps to it: 60.1
                // becomes 60. A line already reduced to two points does not come here and keeps
                // its slope.
                if (hi - lo <= 0.5)
                {
                    double level = sum / (double) line.size();
                    if (std::abs (level - std::round (level)) <= 0.15)
                        level = std::round (level);
                    // The new points are built from the old front and back before the assignment
                    // replaces them.
                    line = { shapePoint (line.front().time, level), shapePoint (line.back().time, level) };
                }
                else
                {
                    fitCentreLineBezier (line);
                }
            }
            // Coarser passes at 0.15, 0.225 and about 0.34 run while more than five points remain.
            // A line can still end with more than five if it bends strongly.
            for (double tolerance = 0.15; line.size() > 5 && tolerance <= 0.45; tolerance *= 1.5)
                reduceCentreLine (line, tolerance, room);
        }

        lfo.cycles = lfoCycles;
        lfo.tied = true;
        candidate.firstIndex = first;
        candidate.lastIndex = last;
        return true;
    }

    const std::vector<PitchPoint>& pts;
    const LFODetect::Options& options;
    LFODetect::Stats* stats;
    SearchRoom& room;
    std::vector<Extremum>& extrema;
};

/** First index within 1e-9 of t0 and last index within 1e-9 of t1, or -1. */
std::pair<int, int> anchorsIn (const std::vector<PitchPoint>& points, double t0, double t1)
{
    // Taking the first match at the start and the last at the end gives the widest range when
    // several points share a time. A result of -1 means the curve has no point there.
    int a0 = -1, a1 = -1;
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (a0 < 0 && std::abs (points[i].time - t0) <= 1e-9)
            a0 = (int) i;
        if (std::abs (points[i].time - t1) <= 1e-9)
            a1 = (int) i;
    }
    return { a0, a1 };
}

/** The room one thread's trial renderings reuse from note to note. */
struct TrialRoom
{
    LfoPhasePlan plan;
    LfoTrialFitRoom fit;
    // The rendering of the best shape so far, held apart from the fit's own buffer, which the next
    // trial uses.
    std::vector<PitchPoint> bestRendering;
};

/** The LFO takes the shape, upside down for a candidate that starts on a maximum. */
void setShape (PitchLfo& lfo, const std::vector<PitchPoint>& shape, bool inverted)
{
    // Starts from a fresh copy each time, so repeated calls for an inverted candidate do not flip
    // the shape back. Handle times stay as they are, since turning upside down changes pitch
    // alone.
    lfo.shapePoints = shape;
    if (inverted)
        for (auto& p : lfo.shapePoints)
        {
            p.pitch = -p.pitch;
            p.handleInY = -p.handleInY;
            p.handleOutY = -p.handleOutY;
        }
}

std::function<double (double)> curveOf (const std::vector<PitchPoint>& points)
{
    // The function refers to the list without copying it, so the list must outlive it and stay
    // unchanged while it is in use.
    return [&points] (double x) { return model::evaluatePitchCurve (points, x); };
}
} // namespace

std::vector<PitchPoint> triangleLfoShape()
{
    // All three sides have the same steepness, 4 per cycle, so repeated cycles join without a
    // change of slope at zero.
    return { shapePoint (0, 0), shapePoint (0.25, 1), shapePoint (0.75, -1), shapePoint (1, 0) };
}

std::vector<PitchPoint> LFODetect::sineShape()
{
    // Handles are level at the peak and the trough. At the zero crossings the incoming and
    // outgoing handles lie on one line, and the last point's handle matches the first one's, so
    // consecutive cycles join smoothly.
    return { shapePoint (0, 0, 0, 0, 0.091, 0.524), shapePoint (0.25, 1, -0.091, 0, 0.091, 0),
             shapePoint (0.5, 0, -0.091, 0.524, 0.091, -0.524), shapePoint (0.75, -1, -0.091, 0, 0.091, 0),
             shapePoint (1, 0, -0.091, -0.524, 0, 0) };
}

std::vector<PitchPoint> LFODetect::squareShape()
{
    // The edges take a hundredth of a cycle instead of being vertical, so point times keep rising
    // and the curve has one value at each time. The second edge ends exactly at 1, back at the
    // starting level.
    return { shapePoint (0, 1), shapePoint (0.495, 1), shapePoint (0.505, -1), shapePoint (0.995, -1),
             shapePoint (1, 1) };
}

namespace
{
/** mergeCandidatePoints into `merged`, whose room is reused. */
void mergeCandidatePointsInto (const std::vector<PitchPoint>& points, const std::vector<LFODetect::Candidate>& candidates,
                               const std::vector<bool>& selected, std::vector<PitchPoint>& merged)
{
    // The output must not be the input list, as it is cleared first.
    merged.clear();
    merged.reserve (points.size());
    for (int i = 0; i < (int) points.size();)
    {
        const LFODetect::Candidate* replacing = nullptr;
        // Flags missing from a short selection count as not selected. A candidate whose first
        // index lies inside a stretch already replaced is never reached, so its centre line does
        // not enter the result.
        for (size_t c = 0; c < candidates.size() && replacing == nullptr; ++c)
            if (c < selected.size() && selected[c] && candidates[c].firstIndex == i)
                replacing = &candidates[c];

        if (replacing != nullptr)
        {
            merged.insert (merged.end(), replacing->centreLine.begin(), replacing->centreLine.end());
            // Continues behind the covered points, and moves at least one point forward whatever
            // the last index says, so the loop always ends.
            i = std::max (i + 1, replacing->lastIndex + 1);
        }
        else
        {
            merged.push_back (points[(size_t) i]);
            ++i;
        }
    }
}
} // namespace

std::vector<PitchPoint> mergeCandidatePoints (const std::vector<PitchPoint>& points,
                                              const std::vector<LFODetect::Candidate>& candidates,
                                              const std::vector<bool>& selected)
{
    std::vector<PitchPoint> merged;
    mergeCandidatePointsInto (points, candidates, selected, merged);
    return merged;
}

int LFODetect::run (NoteData& note, const Options& options, Stats* stats)
{
    // The results go into separate lists because the search reads the note throughout; the note is
    // touched only once something was found.
    std::vector<PitchPoint> points;
    std::vector<PitchLfo> lfos;
    const int found = find (note, options, stats, points, lfos);
    if (found > 0)
    {
        note.pitchPoints = std::move (points);
        note.pitchLfos = std::move (lfos);
    }
    return found;
}

int LFODetect::find (const NoteData& note, const Options& options, Stats* stats, std::vector<PitchPoint>& points,
                     std::vector<PitchLfo>& lfos)
{
    // A note that already has pitch LFOs is left alone, so a second run on a captured note changes
    // nothing.
    if (note.pitchPoints.size() < 16 || ! note.pitchLfos.empty())
        return 0;

    // The searches and trial renderings of every note a thread searches share these rooms.
    auto& search = searchRoom();
    auto& candidates = search.candidates;
    Detector (note, options, stats, search).findCandidates (candidates);
    if (candidates.empty())
        return 0;

    const auto& original = note.pitchPoints;
    auto& trial = search.trial;
    search.selected.assign (candidates.size(), true);
    // All candidates go into the trial curve at once, so one trial curve serves every fit. It has
    // to be built before the same flags are cleared below to record the captures.
    mergeCandidatePointsInto (original, candidates, search.selected, trial);

    thread_local platform::ThreadScratch<TrialRoom> trialRoom;
    auto& room = trialRoom.get();
    static const std::vector<PitchPoint> shapes[] = { sineShape(), triangleLfoShape(), squareShape() };
    // Later shapes must be clearly better, not just equal. With a sine error of 0.100 the triangle
    // has to get below 0.085; if it reaches 0.080, the square has to get below 0.064.
    const double factors[] = { 1.0, 0.85, 0.8 };

    auto& captured = search.selected;
    captured.assign (candidates.size(), false);
    int capturedTotal = 0;
    for (size_t c = 0; c < candidates.size(); ++c)
    {
        auto& candidate = candidates[c];
        auto& lfo = candidate.lfo;
        const auto& line = candidate.centreLine;
        lfo.startTime = line.front().time;
        lfo.endTime = line.back().time;
        lfo.startPitch = line.front().pitch;
        lfo.endPitch = line.back().pitch;
        // Anchors are indexes into the merged curve, which has other indexes than the note's
        // points. Without two distinct anchors in the right order there is nothing to render
        // between, and the candidate is skipped.
        const auto [a0, a1] = anchorsIn (trial, lfo.startTime, lfo.endTime);
        if (a0 < 0 || a1 < 0 || a0 >= a1)
            continue;
        lfo.startAnchor = a0;
        lfo.endAnchor = a1;

        // The tolerance grows with the depth but has a floor. With the standard options, a depth
        // of 0.40 allows 0.22, while a depth of 0.10 would give 0.055 and gets 0.08.
        const double tolerance = std::max (options.fitDepthRatio * lfo.depth, options.minFitTolerance);

        // The fit compares the take's points of the candidate inside the LFO's range; with fewer
        // than eight no shape can fit.
        int count = 0;
        for (int i = candidate.firstIndex; i <= candidate.lastIndex; ++i)
        {
            const auto& p = original[(size_t) i];
            if (! (p.time < lfo.startTime || p.time > lfo.endTime))
                ++count;
        }

        double best = 1e9;
        int bestShape = -1;
        if (count >= 8)
        {
            // The shapes differ only in their points: the phase plan is made once.
            room.plan.plan (lfo);
            for (size_t s = 0; s < 3; ++s)
            {
                setShape (lfo, shapes[s], candidate.inverted);
                // A shape is kept when its error is below the limit; its rendering stops once
                // the error is certain to reach it.
                const double limit = best * factors[s];
                const auto error = trialLfoFit (lfo, room.plan, trial, original, candidate.firstIndex,
                                                candidate.lastIndex, count, limit, room.fit);
                if (error && *error < limit)
                {
                    best = *error;
                    bestShape = (int) s;
                    // Swapping keeps the winning rendering without copying it and leaves the fit
                    // the old buffer for the next shape.
                    room.bestRendering.swap (room.fit.rendering);
                }
            }
        }

        // A negative best error means that no candidate has been recorded yet. A candidate with
        // too few points to be tried enters with 1e9.
        if (stats != nullptr && (stats->bestError < 0.0 || best < stats->bestError))
        {
            stats->bestError = best;
            stats->bestTolerance = tolerance;
        }

        if (best <= tolerance && bestShape >= 0)
        {
            // After the trials the LFO still carries the last shape tried, so the winner has to be
            // set again.
            setShape (lfo, shapes[bestShape], candidate.inverted);
            // Copied, because the next candidate reuses the room's rendering.
            lfo.generatedPoints.assign (room.bestRendering.begin(), room.bestRendering.end());
            captured[c] = true;
            ++capturedTotal;
        }
    }
    if (capturedTotal == 0)
        return 0;

    // With every candidate captured the curve is the trial one, which each best rendering was
    // made on: rendering again would give the same points.
    const bool allCaptured = capturedTotal == (int) candidates.size();
    if (allCaptured)
        points.assign (trial.begin(), trial.end());
    else
        mergeCandidatePointsInto (original, candidates, captured, points);
    lfos.clear();
    lfos.reserve ((size_t) capturedTotal);
    for (size_t c = 0; c < candidates.size(); ++c)
    {
        if (! captured[c])
            continue;
        // Moves the LFO out of the thread's room; the emptied entry is reset when the next search
        // builds into it.
        auto lfo = std::move (candidates[c].lfo);
        const auto [a0, a1] = anchorsIn (points, lfo.startTime, lfo.endTime);
        if (a0 < 0 || a1 < 0 || a0 >= a1)
            continue;
        lfo.startAnchor = a0;
        lfo.endAnchor = a1;
        if (! allCaptured)
            lfo.generatedPoints = renderLfoToPitchPoints (lfo, curveOf (points));
        // Pushed after the anchors were checked, so the number returned can be smaller than the
        // number captured.
        lfos.push_back (std::move (lfo));
    }
    if (lfos.empty())
        return 0;

    if (stats != nullptr)
        stats->capturedCount = (int) lfos.size();
    return (int) lfos.size();
}
} // namespace glimmerkey::voice
