/*
 * Thins a dense pitch curve to the points that carry its musical shape, and bends the gaps between
 * them with Bezier handles where that follows the samples better. The work goes through parallel
 * arrays indexed by input point: early passes set marks for holds, peaks and grid landmarks,
 * middle passes add or clear the kept mark, and late passes attach fitted handles to kept points.
 * The input is never altered; the result is built at the end from the marks. Each pass reads what
 * earlier ones left, so their order matters, and the points' times must not fall.
 */
#include "voice/takes/MusicalCurveSimplifier.h"

#include "model/CurveEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace glimmerkey::voice
{
using model::PitchPoint;

namespace
{
// Lies far above the tolerances fits are held to, so callers can reject a failed fit with the same
// error comparison that rejects a poor one.
constexpr double failedFit = 1e9;

struct Handle
{
    // Separates a fitted handle of zero length, which overrides the input point's own handle, from
    // no fit at all, which leaves that handle in place.
    bool set = false;
    double x = 0.0, y = 0.0;
};

struct SegmentFit
{
    // Starts as a failure, so an early return from fitting needs no other signal. With hasHandles
    // false and a small error, the segment fits as a straight line.
    double error = failedFit;
    bool hasHandles = false;
    Handle out, in;
};

/** Working state of one simplification: the marks of every input point. */
class MusicalSimplifier
{
public:
    // Keeps references to the points and options, so both must outlive the object. The points must
    // not be empty, since the first and last are marked at once. A fitTolerance of 0.1 gives a
    // segmentTolerance of 0.14 and a robustTolerance of 0.35; below about 0.014 the 0.02 floor
    // takes over.
    MusicalSimplifier (const std::vector<PitchPoint>& input, const SimplifyOptions& opts)
        : points (input), options (opts), n ((int) input.size()),
          kept (input.size(), 0), peak (input.size(), 0), holdEnd (input.size(), 0), inside (input.size(), 0),
          hasHoldValue (input.size(), 0), holdValue (input.size(), 0.0), holdNumber (input.size(), -1),
          outHandle (input.size()), inHandle (input.size())
    {
        kept.front() = peak.front() = 1;
        kept.back() = peak.back() = 1;
        segmentTolerance = std::max (1.4 * options.fitTolerance, 0.02);
        robustTolerance = 2.5 * segmentTolerance;
    }

    // Holds come first because their inner points are barred from becoming peaks or landmarks.
    // Filling needs all marks as its range ends, thinning must settle the list before segments are
    // fitted over it, and the second chance looks only at gaps the first fitting left without
    // handles.
    std::vector<PitchPoint> run()
    {
        findHolds();
        extendHoldToStart();
        extendHoldToEnd();
        markPeaks();
        markLandmarks();
        fillBetweenMarks();
        thinCrowdedPoints();
        fitSegments();
        secondChance();
        return output();
    }

private:
    double t (int i) const { return points[(size_t) i].time; }
    double v (int i) const { return points[(size_t) i].pitch; }
    double beats (double timeSpan) const { return timeSpan * options.noteLength; }
    bool anyMark (int i) const { return kept[(size_t) i] || peak[(size_t) i] || holdEnd[(size_t) i]; }

    // Leaves `inside` alone; the callers set it themselves straight afterwards.
    void clearMarks (int i)
    {
        kept[(size_t) i] = peak[(size_t) i] = holdEnd[(size_t) i] = 0;
        hasHoldValue[(size_t) i] = 0;
        holdNumber[(size_t) i] = -1;
    }

    // Both ends of a hold get the same value and number: the value becomes their output pitch, the
    // number lets later passes recognise the pair.
    void markHoldEnd (int i, double value, int number)
    {
        kept[(size_t) i] = peak[(size_t) i] = holdEnd[(size_t) i] = 1;
        inside[(size_t) i] = 0;
        hasHoldValue[(size_t) i] = 1;
        holdValue[(size_t) i] = value;
        holdNumber[(size_t) i] = number;
    }

    void findHolds()
    {
        int nextHoldNumber = 0;
        int i = 0;
        while (i < n - 1)
        {
            double lo = v (i), hi = v (i), sum = v (i);
            int j = i;
            while (j + 1 < n)
            {
                const double next = v (j + 1);
                // Tests the range of the whole run, not the step from one point to the next, so a
                // slow drift ends a hold too: with a tolerance of 0.3, the values 0, 0.2, 0.4 stop
                // after the second.
                if (std::max (hi, next) - std::min (lo, next) > options.holdTolerance)
                    break;
                lo = std::min (lo, next);
                hi = std::max (hi, next);
                sum += next;
                ++j;
            }
            const double mean = sum / (double) (j - i + 1);
            const double d = beats (t (j) - t (i));

            if (d < 0.35)
            {
                // Compares the run with the pitch just as many points before and after it. For i =
                // 10 and j = 14 these are points 5 and 19, clamped to the curve's ends. Changes of
                // the same sign on both sides, each above the tolerance, mean the pitch is only
                // passing through.
                const double a = v (i) - v (std::max (2 * i - j - 1, 0));
                const double b = v (std::min (2 * j - i + 1, n - 1)) - v (j);
                if (a * b > 0.0 && std::abs (a) > options.holdTolerance && std::abs (b) > options.holdTolerance)
                {
                    i = std::max (i + 1, j); // a step inside a glide, not a hold
                    continue;
                }
            }

            // A hold needs at least three points as well as the minimum length, so there is always
            // a point inside it.
            if (j - i > 1 && d >= options.minHoldBeats)
            {
                const int number = nextHoldNumber++;
                markHoldEnd (i, mean, number);
                markHoldEnd (j, mean, number);
                for (int k = i + 1; k < j; ++k)
                    inside[(size_t) k] = 1;
                // The search resumes on the hold's last point, not after it, so the next hold may
                // begin there.
                i = j;
            }
            else
            {
                ++i;
            }
        }
    }

    double edgeWindowBeats() const { return std::max (2.5 * options.minSpacingBeats, 0.05); }

    // Both ends of the index range are included.
    bool valuesNear (int from, int to, double level) const
    {
        for (int k = from; k <= to; ++k)
            if (std::abs (v (k) - level) > 0.5)
                return false;
        return true;
    }

    // Moves a hold's beginning to the curve's first point when only a short, nearly level stretch
    // precedes it. A hold from point 4 to 20 becomes one from 0 to 20, and points 1 to 4 turn into
    // inner points. The number is carried over so that the new end still pairs with the far one.
    void extendHoldToStart()
    {
        int k = 1;
        while (k < n && ! holdEnd[(size_t) k])
            ++k;
        if (k >= n || ! hasHoldValue[(size_t) k])
            return;

        const double level = holdValue[(size_t) k];
        const int number = holdNumber[(size_t) k];
        if (beats (t (k) - t (0)) > edgeWindowBeats() || ! valuesNear (0, k, level))
            return;

        for (int m = 1; m <= k; ++m)
        {
            clearMarks (m);
            inside[(size_t) m] = 1;
        }
        markHoldEnd (0, level, number);
    }

    // The mirror of extendHoldToStart: searches backwards from the last point but one and moves
    // the hold's end to the last point.
    void extendHoldToEnd()
    {
        int k = n - 2;
        while (k >= 0 && ! holdEnd[(size_t) k])
            --k;
        if (k < 0 || ! hasHoldValue[(size_t) k])
            return;

        const double level = holdValue[(size_t) k];
        const int number = holdNumber[(size_t) k];
        if (beats (t (n - 1) - t (k)) > edgeWindowBeats() || ! valuesNear (k, n - 1, level))
            return;

        for (int m = k; m <= n - 2; ++m)
        {
            clearMarks (m);
            inside[(size_t) m] = 1;
        }
        markHoldEnd (n - 1, level, number);
    }

    void markPeaks()
    {
        std::vector<int> extrema;
        for (int i = 1; i < n - 1; ++i)
        {
            if (inside[(size_t) i])
                continue;
            const double a = v (i - 1), b = v (i), c = v (i + 1);
            // One side may be level but not both, so points within a flat stretch are no extrema.
            const bool isMax = a <= b && b >= c && (a < b || b > c);
            const bool isMin = a >= b && b <= c && (a > b || b < c);
            if (isMax || isMin)
                extrema.push_back (i);
        }

        for (size_t e = 0; e < extrema.size(); ++e)
        {
            const int i = extrema[e];
            const double previous = e == 0 ? v (0) : v (extrema[e - 1]);
            const double next = e + 1 == extrema.size() ? v (n - 1) : v (extrema[e + 1]);
            // The smaller pitch distance to the neighbouring extrema, with the curve's ends
            // standing in beyond the first and last. Between a start at 0 and a next extremum at
            // 2.5, a peak at 3 has a prominence of 0.5.
            const double prominence = std::min (std::abs (v (i) - previous), std::abs (v (i) - next));
            if (prominence >= options.peakProminence)
            {
                kept[(size_t) i] = peak[(size_t) i] = 1;
                // A hold end that is also a prominent peak keeps its hold value and number but
                // stops being a barrier: thinning may now remove it and a fitted segment may run
                // across it.
                holdEnd[(size_t) i] = 0;
            }
        }
    }

    // Keeps the point nearest each grid line if it lies within the landmark window. Lines are in
    // absolute beats: a curve starting at beat 1.3 with a grid of 0.5 meets its first line at 1.5.
    void markLandmarks()
    {
        const double grid = options.grid, length = options.noteLength;
        if (! (grid > 1e-6) || ! (length > 1e-9))
            return;

        const auto beatOf = [&] (int i) { return options.noteStart + t (i) * length; };
        const double firstBeat = beatOf (0), lastBeat = beatOf (n - 1);
        const double firstLine = std::ceil (firstBeat / grid) * grid;

        // A grid far finer than the points carries no landmark worth the walk.
        const double lineCount = (lastBeat + 1e-9 - firstLine) / grid;
        // Also catches a count that is infinite or not a number, for which the loop below might
        // not end. With 100 points the bound is 4496 lines.
        if (! std::isfinite (lineCount) || lineCount > 4.0 * n + 4096.0)
            return;

        int p = 0;
        for (std::int64_t k = 0;; ++k)
        {
            // Multiplying from the first line keeps rounding errors from adding up over many
            // lines.
            const double line = firstLine + (double) k * grid;
            if (line > lastBeat + 1e-9)
                break;

            // The lines rise, so p never has to go back. On a tie the later point wins, which also
            // carries the walk past points at equal times.
            while (p + 1 < n && std::abs (beatOf (p + 1) - line) <= std::abs (beatOf (p) - line))
                ++p;

            if (! inside[(size_t) p] && std::abs (beatOf (p) - line) <= options.landmarkWindowBeats)
                kept[(size_t) p] = peak[(size_t) p] = 1;
        }
    }

    // Keeps the point farthest from the chord and splits there until no point is off by more than
    // the fit tolerance. Distance is measured in pitch alone, not at right angles to the chord. An
    // explicit stack replaces recursion, so a long curve cannot exhaust the call stack.
    void fillBetween (int first, int last)
    {
        std::vector<std::pair<int, int>> ranges { { first, last } };
        while (! ranges.empty())
        {
            const auto [a, b] = ranges.back();
            ranges.pop_back();
            if (b - a < 2)
                continue;

            const double span = t (b) - t (a);
            double farthest = -1.0;
            int farthestIndex = a;
            for (int i = a + 1; i < b; ++i)
            {
                // Points at one time have no slope to follow, so the chord is then level at the
                // first value.
                const double chord = span <= 1e-12 ? v (a) : v (a) + (v (b) - v (a)) * (t (i) - t (a)) / span;
                const double d = std::abs (v (i) - chord);
                if (d > farthest)
                {
                    farthest = d;
                    farthestIndex = i;
                }
            }

            if (farthest > options.fitTolerance)
            {
                kept[(size_t) farthestIndex] = 1;
                ranges.emplace_back (farthestIndex, b);
                ranges.emplace_back (a, farthestIndex);
            }
        }
    }

    void fillBetweenMarks()
    {
        int previous = 0;
        // Point 0 is the first range start. Filling marks only points before i, so the loop does
        // not meet the marks it adds.
        for (int i = 1; i < n; ++i)
        {
            if (! anyMark (i))
                continue;
            // The stretch between the ends of a hold is output level, so its small wobble must not
            // bring points back.
            const bool sameHold = hasHoldValue[(size_t) previous] && hasHoldValue[(size_t) i]
                                  && std::abs (holdValue[(size_t) previous] - holdValue[(size_t) i]) <= 1e-9;
            if (! sameHold)
                fillBetween (previous, i);
            previous = i;
        }
    }

    std::vector<int> keptIndices() const
    {
        std::vector<int> list;
        for (int i = 0; i < n; ++i)
            if (kept[(size_t) i])
                list.push_back (i);
        return list;
    }

    double lineValue (int from, int to, double time) const
    {
        const double span = t (to) - t (from);
        if (span <= 1e-12)
            return v (from);
        return v (from) + (v (to) - v (from)) * (time - t (from)) / span;
    }

    // Removes points that sit too close to a neighbour and add little. A removal changes the
    // neighbours of those around it, so passes repeat until one removes nothing. The first and
    // last points always survive, and so do hold ends.
    void thinCrowdedPoints()
    {
        if (! (options.minSpacingBeats > 1e-9))
            return;

        auto list = keptIndices();
        const double lineTolerance = std::max (1.5 * options.fitTolerance, 0.05);

        for (bool removedAny = true; removedAny && list.size() >= 3;)
        {
            removedAny = false;
            std::vector<int> survivors { list.front() };
            for (size_t x = 1; x + 1 < list.size(); ++x)
            {
                // The previous point is the last survivor of this pass, while the next has not
                // been judged yet and may still go.
                const int c = list[x], previous = survivors.back(), next = list[x + 1];
                const bool crowded = beats (t (c) - t (previous)) <= options.minSpacingBeats
                                     || beats (t (next) - t (c)) <= options.minSpacingBeats;
                bool remove = false;
                if (crowded && ! holdEnd[(size_t) c])
                {
                    const auto nearHold = [&] (int h) {
                        return holdEnd[(size_t) h] && hasHoldValue[(size_t) h]
                               && std::abs (holdValue[(size_t) h] - v (c)) <= 1.2 * options.peakProminence;
                    };
                    // A crowded point goes either as a peak barely off the level of a hold end
                    // beside it, or because the line between its neighbours already passes near
                    // it.
                    remove = (peak[(size_t) c] && (nearHold (previous) || nearHold (next)))
                             || std::abs (v (c) - lineValue (previous, next, t (c))) <= lineTolerance;
                }

                if (remove)
                {
                    kept[(size_t) c] = 0;
                    removedAny = true;
                }
                else
                {
                    survivors.push_back (c);
                }
            }
            survivors.push_back (list.back());
            list = std::move (survivors);
        }
    }

    // Hold ends are output at the hold's mean, so fits must start and finish there rather than at
    // the sampled pitch.
    double endValue (int i) const { return hasHoldValue[(size_t) i] ? holdValue[(size_t) i] : v (i); }

    /** RMS and robust maximum (the larger, over neighbouring pairs, of the smaller residual). */
    template <typename ModelValue>
    std::pair<double, double> residuals (int a, int b, ModelValue modelValue) const
    {
        // Residuals of 0.01, 0.5, 0.02 give a robust maximum of 0.02, so one stray sample is
        // forgiven; two neighbours at 0.5 and 0.4 give 0.4 and count.
        double sumSquares = 0.0, robustMax = 0.0, previousAbs = 0.0;
        for (int j = a; j <= b; ++j)
        {
            const double r = std::abs (v (j) - modelValue (t (j)));
            sumSquares += r * r;
            if (j > a)
                robustMax = std::max (robustMax, std::min (previousAbs, r));
            previousAbs = r;
        }
        return { std::sqrt (sumSquares / (double) (b - a + 1)), robustMax };
    }

    SegmentFit fitCurveSegment (int a, int b) const
    {
        SegmentFit fit;
        const double span = t (b) - t (a);
        // Needs at least four samples, ends included, and limits the cost of one fit, as
        // fitSegments tries many ranges.
        if (span < 1e-9 || b - a < 3 || b - a > 4000)
            return fit;

        const double y0 = endValue (a), y3 = endValue (b);
        // A straight line is tried only between ends at nearly the same level; a steeper glide
        // goes on to the curve fit even when it is straight.
        if (std::abs (y3 - y0) < options.straightThreshold)
        {
            const auto [rms, robustMax] = residuals (a, b, [&] (double time) {
                return y0 + (y3 - y0) * (time - t (a)) / span;
            });
            if (rms <= segmentTolerance && robustMax <= robustTolerance)
            {
                fit.error = rms;
                return fit;
            }
        }

        // Least squares for the two inner control points, time and value solved separately.
        double s11 = 0, s12 = 0, s22 = 0, rt1 = 0, rt2 = 0, rv1 = 0, rv2 = 0;
        double lo = v (a), hi = v (a);
        for (int j = a; j <= b; ++j)
        {
            // The sample's share of the time span serves as its curve parameter. As that is linear
            // in time, the time solution falls on thirds of the span: a segment from 0.2 to 0.8
            // gets inner points at 0.4 and 0.6, up to rounding.
            const double u = (t (j) - t (a)) / span, w = 1.0 - u;
            const double b0 = w * w * w, b1 = 3.0 * u * w * w, b2 = 3.0 * u * u * w, b3 = u * u * u;
            s11 += b1 * b1;
            s12 += b1 * b2;
            s22 += b2 * b2;
            // What remains once the fixed end points' share is taken away is left for the two
            // inner points to explain.
            const double rt = t (j) - b0 * t (a) - b3 * t (b);
            const double rv = v (j) - b0 * y0 - b3 * y3;
            rt1 += b1 * rt;
            rt2 += b2 * rt;
            rv1 += b1 * rv;
            rv2 += b2 * rv;
            lo = std::min (lo, v (j));
            hi = std::max (hi, v (j));
        }
        const double det = s11 * s22 - s12 * s12;
        // The samples cannot tell the two inner points apart, for instance when all of them share
        // the times of the ends, so dividing would give meaningless handles.
        if (std::abs (det) <= 1e-12)
            return fit;

        const double c1t = (rt1 * s22 - rt2 * s12) / det, c2t = (s11 * rt2 - s12 * rt1) / det;
        const double c1v = (rv1 * s22 - rv2 * s12) / det, c2v = (s11 * rv2 - s12 * rv1) / det;

        double outX = std::clamp (c1t - t (a), 0.0, span);
        double inX = std::clamp (c2t - t (b), -span, 0.0);
        // Handles that together fit in the span keep time from running backwards along the curve,
        // so each time has one pitch.
        if (outX - inX > span)
        {
            const double scale = span / (outX - inX);
            outX *= scale;
            inX *= scale;
        }
        // Holds the inner control points within the samples' pitch range, so that the handles
        // cannot make the curve overshoot it.
        const double outY = std::clamp (c1v - y0, lo - y0, hi - y0);
        const double inY = std::clamp (c2v - y3, lo - y3, hi - y3);

        PitchPoint segment[2];
        segment[0].time = t (a);
        segment[0].pitch = y0;
        segment[0].handleOutX = outX;
        segment[0].handleOutY = outY;
        segment[1].time = t (b);
        segment[1].pitch = y3;
        segment[1].handleInX = inX;
        segment[1].handleInY = inY;

        // Measures the curve as it is evaluated at each sample's time, not at the parameter
        // assumed for the solution.
        const auto [rms, robustMax] = residuals (a, b, [&] (double time) {
            return model::evaluatePitchCurve (segment, 2, time);
        });
        // Only the robust maximum is judged here; callers still have to compare the returned error
        // with the segment tolerance.
        if (robustMax > robustTolerance)
            return fit;

        fit.error = rms;
        fit.hasHandles = true;
        fit.out = { true, outX, outY };
        fit.in = { true, inX, inY };
        return fit;
    }

    // Points outside holds all carry -1, so without the first test any two of them would seem to
    // share one.
    bool shareHold (int a, int b) const
    {
        return holdNumber[(size_t) a] >= 0 && holdNumber[(size_t) a] == holdNumber[(size_t) b];
    }

    // From each kept point, stretches one segment over as many following kept points as still fit,
    // then drops those in between. With kept points 0, 10, 20, 30 where the reach to 20 fits and
    // to 30 does not, 10 is dropped and the walk goes on from 20.
    void fitSegments()
    {
        const auto list = keptIndices();
        const int count = (int) list.size();
        int a = 0;
        while (a < count - 1)
        {
            int best = -1;
            SegmentFit bestFit;
            for (int e = a + 1; e < count; ++e)
            {
                // The point before e would fall inside the segment, and a hold end must not be
                // dropped that way.
                if (e > a + 1 && holdEnd[(size_t) list[(size_t) e - 1]])
                    break;
                if (shareHold (list[(size_t) a], list[(size_t) e]))
                    break;

                const auto fit = fitCurveSegment (list[(size_t) a], list[(size_t) e]);
                if (fit.error <= segmentTolerance)
                {
                    best = e;
                    bestFit = fit;
                }
                else if (e > a + 1)
                {
                    // A failure on the very first reach does not stop the search, since two
                    // adjacent kept points may simply have too few samples between them to fit.
                    break;
                }
            }

            // A fit reaching only the next kept point removes nothing and is not used here;
            // secondChance looks at such gaps again.
            if (best > a + 1)
            {
                for (int m = a + 1; m < best; ++m)
                    kept[(size_t) list[(size_t) m]] = 0;
                if (bestFit.hasHandles)
                {
                    outHandle[(size_t) list[(size_t) a]] = bestFit.out;
                    inHandle[(size_t) list[(size_t) best]] = bestFit.in;
                }
                a = best;
            }
            else
            {
                ++a;
            }
        }
    }

    // Bends a gap between kept neighbours when a straight line follows it poorly. With a segment
    // tolerance of 0.14, gaps with an error up to 0.056 stay as they are; at 0.10 the fit must
    // come below 0.08 to be taken.
    void secondChance()
    {
        const auto list = keptIndices();
        for (size_t k = 0; k + 1 < list.size(); ++k)
        {
            const int p = list[k], q = list[k + 1];
            if (outHandle[(size_t) p].set || inHandle[(size_t) q].set || q - p <= 2 || shareHold (p, q)
                || t (q) - t (p) < 1e-9)
                continue;

            double sumSquares = 0.0;
            for (int j = p + 1; j < q; ++j)
            {
                const double r = v (j) - lineValue (p, q, t (j));
                sumSquares += r * r;
            }
            const double straightRms = std::sqrt (sumSquares / (double) (q - p - 1));
            if (straightRms <= 0.4 * segmentTolerance)
                continue;

            const auto fit = fitCurveSegment (p, q);
            if (fit.error <= segmentTolerance && fit.error < 0.8 * straightRms)
            {
                // A straight fit is stored as zero handles marked as set, so that output()
                // overwrites whatever handles the input points had.
                outHandle[(size_t) p] = fit.hasHandles ? fit.out : Handle { true, 0.0, 0.0 };
                inHandle[(size_t) q] = fit.hasHandles ? fit.in : Handle { true, 0.0, 0.0 };
            }
        }
    }

    std::vector<PitchPoint> output() const
    {
        std::vector<PitchPoint> result;
        for (int i = 0; i < n; ++i)
        {
            if (! kept[(size_t) i])
                continue;
            auto p = points[(size_t) i];
            // Has to come before the fitted handles are applied: a hold end may also start or
            // finish a fitted segment, and the reset would wipe its handle.
            if (hasHoldValue[(size_t) i])
            {
                p.pitch = holdValue[(size_t) i];
                p.handleInX = p.handleInY = p.handleOutX = p.handleOutY = 0.0;
                p.broken = false;
            }
            if (const auto& h = outHandle[(size_t) i]; h.set)
            {
                p.handleOutX = h.x;
                p.handleOutY = h.y;
                p.broken = true;
            }
            if (const auto& h = inHandle[(size_t) i]; h.set)
            {
                p.handleInX = h.x;
                p.handleInY = h.y;
                p.broken = true;
            }
            result.push_back (p);
        }
        // A single point makes no curve, so the input is returned unchanged instead.
        return result.size() < 2 ? points : result;
    }

    const std::vector<PitchPoint>& points;
    const SimplifyOptions& options;
    const int n;
    // Flags per input point. Only `kept` decides what is output; the others steer the passes, and
    // a point dropped from `kept` by thinning or fitting still has them.
    std::vector<std::uint8_t> kept, peak, holdEnd, inside, hasHoldValue;
    std::vector<double> holdValue;
    std::vector<int> holdNumber;
    std::vector<Handle> outHandle, inHandle;
    double segmentTolerance = 0.02, robustTolerance = 0.05;
};
} // namespace

// Returning curves of two points or fewer as they are also gives the simplifier the non-empty
// input its constructor relies on.
std::vector<PitchPoint> simplifyCurveMusical (const std::vector<PitchPoint>& points, const SimplifyOptions& options)
{
    if (points.size() <= 2)
        return points;
    return MusicalSimplifier (points, options).run();
}
} // namespace glimmerkey::voice
