#include "voice/takes/TakePolish.h"

#include "model/CurveEvaluation.h"
#include "platform/ThreadScratch.h"
#include "voice/takes/SegmentFitting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimmerkey::voice
{
using model::PitchPoint;

namespace
{
bool hasHandles (const PitchPoint& p)
{
    return p.handleInX != 0.0 || p.handleInY != 0.0 || p.handleOutX != 0.0 || p.handleOutY != 0.0;
}

/** Whether clearFlatPitchCurve would remove the note's curve. */
bool hasFlatPitchCurve (const model::NoteData& note)
{
    if (! note.pitchLfos.empty() || note.pitchPoints.empty())
        return false;
    for (const auto& p : note.pitchPoints)
        if (! (std::abs (p.pitch) <= 0.02) || hasHandles (p))
            return false;
    return true;
}

bool samePoints (const std::vector<PitchPoint>& a, const std::vector<PitchPoint>& b)
{
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (const PitchPoint& x, const PitchPoint& y) {
        return x.time == y.time && x.pitch == y.pitch && x.handleInX == y.handleInX && x.handleInY == y.handleInY
               && x.handleOutX == y.handleOutX && x.handleOutY == y.handleOutY && x.broken == y.broken
               && x.original == y.original;
    });
}

/** Fits the facing handles of two neighbours into the gap between them. */
void fitHandlesIntoGap (PitchPoint& left, PitchPoint& right)
{
    const double gap = right.time - left.time;
    if (gap > 1e-9)
    {
        left.handleOutX = std::max (left.handleOutX, 0.0);
        right.handleInX = std::min (right.handleInX, 0.0);
        const double reach = left.handleOutX - right.handleInX;
        if (gap < reach)
        {
            const double scale = gap / reach;
            left.handleOutX *= scale;
            left.handleOutY *= scale;
            right.handleInX *= scale;
            right.handleInY *= scale;
        }
    }
    else
    {
        left.handleOutX = left.handleOutY = 0.0;
        right.handleInX = right.handleInY = 0.0;
    }
}

struct PolishScratch
{
    std::vector<PitchPoint> points, out;
    std::vector<std::uint8_t> keep, prot;
};

PolishScratch& polishScratch()
{
    thread_local platform::ThreadScratch<PolishScratch> scratch;
    return scratch.get();
}

/** The fit of the span from point `from` of the sampled curve, at (t0, y0), to (t1, y1), seen at
    `times`, which segmentSampleTimes (t0, t1) gave. */
SegmentFitResult fitSpan (const PitchSpanSampler& sampler, int from, double t0, double y0, double t1, double y1,
                          const SegmentSamples& times, SegmentSamples& samples,
                          const SegmentTolerances& tolerances) noexcept
{
    sampler.sample (times, (std::size_t) from, samples);
    return fitSegmentToSamples (t0, y0, t1, y1, times, samples, tolerances);
}

/** What a span's fit needs to know of the whole curve to answer for a held level without
    sampling it: the points the sampler reads (trailing automatic end points left out) and
    whether their times rise. */
struct CurveReach
{
    std::size_t counted = 0;
    bool rises = true;

    explicit CurveReach (const std::vector<PitchPoint>& pts) noexcept : counted (pts.size())
    {
        while (counted > 1 && pts[counted - 1].original)
            --counted;
        for (std::size_t i = 1; i < counted && rises; ++i)
            rises = pts[i - 1].time <= pts[i].time;
    }
};

bool flatPoint (const PitchPoint& p, double level) noexcept { return p.pitch == level && ! hasHandles (p); }

/** Whether the span from kept point `from` to kept point `to` holds one level without handles,
    where the fit's answer is known without running it: every sample the sampler takes there
    reads a segment between two of the span's points (or starts the one after it, at its own
    time), so each gives the level, and so does the straight line, making every error exactly 0.
    The straight fit then passes for limits that are not below 0. */
bool holdsLevel (const std::vector<PitchPoint>& pts, const CurveReach& reach, int from, int to,
                 const SegmentTolerances& tolerances) noexcept
{
    if (! (tolerances.straightThreshold > 0.0 && tolerances.maxTolerance >= 0.0 && tolerances.rmsTolerance >= 0.0))
        return false;
    const auto a = (std::size_t) from, b = (std::size_t) to;
    if (! reach.rises || reach.counted < 2 || b >= reach.counted)
        return false;
    const double level = pts[a].pitch;
    if (! std::isfinite (level))
        return false;
    // A sample at the first point's time would read the curve's lead-in, which starts at 0.
    if (a > 0 && ! (pts[a].time > pts[0].time))
        return false;
    for (std::size_t i = a; i <= b; ++i)
        if (! flatPoint (pts[i], level))
            return false;
    // The last sample starts the segment after the span: it must start at the span's last point
    // and leave it straight.
    if (b + 1 < reach.counted)
    {
        const auto& next = pts[b + 1];
        if (! (next.time > pts[b].time) || next.handleInX != 0.0 || next.handleInY != 0.0 || ! std::isfinite (next.pitch))
            return false;
    }
    // Every sample time lies in the span, without working them out: they are t0 + (d j) / 48 for
    // j below 48, where d = t1 - t0 is at least 1e-9 and rounds up by at most one part in 2^53,
    // so each sum is at least t0 and, before rounding, short of t1 by nearly d / 48 (rounding to
    // the nearest then cannot pass t1), and t1 itself. Times this far from 1e308 keep every step
    // finite.
    const double t0 = pts[a].time, t1 = pts[b].time;
    return std::abs (t0) <= 1e300 && std::abs (t1) <= 1e300 && t1 - t0 >= 1e-9;
}

int nearestPointIndex (const std::vector<PitchPoint>& points, double time, int fallback)
{
    int best = -1;
    double bestDistance = 0.0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const double d = std::abs (points[i].time - time);
        if (best < 0 || d < bestDistance)
        {
            best = (int) i;
            bestDistance = d;
        }
    }
    return best >= 0 && bestDistance < 1e-4 ? best : fallback;
}
} // namespace

bool clearFlatPitchCurve (model::NoteData& note)
{
    if (! hasFlatPitchCurve (note))
        return false;
    note.pitchPoints.clear();
    return true;
}

bool polishedPitchCurve (const model::NoteData& note, double grid, const TakePolishParams& params,
                         std::vector<PitchPoint>& curve)
{
    if (hasFlatPitchCurve (note))
    {
        curve.clear();
        return true;
    }
    if (note.pitchPoints.size() < 3)
        return false;

    const double c = std::max (note.lengthBeats, 1e-9);
    const auto isProtected = [&note] (double time) {
        for (const auto& lfo : note.pitchLfos)
            if (std::abs (time - lfo.startTime) <= 1e-6 || std::abs (time - lfo.endTime) <= 1e-6
                || (time > lfo.startTime + 1e-6 && time < lfo.endTime - 1e-6))
                return true;
        return false;
    };

    // The working lists are the thread's own, kept from note to note: a selection of thousands
    // of notes is polished without growing lists for each.
    auto& scratch = polishScratch();
    auto& pts = scratch.points;
    pts.assign (note.pitchPoints.begin(), note.pitchPoints.end());
    const int n = (int) pts.size();
    const auto t = [&pts] (int i) { return pts[(size_t) i].time; };
    const auto v = [&pts] (int i) { return pts[(size_t) i].pitch; };

    // Level snap.
    const double step = params.levelStep;
    if (step > 0.0 && params.levelSnapWindow > 0.0)
    {
        for (auto& p : pts)
        {
            if (isProtected (p.time))
                continue;
            const double e = std::round (p.pitch / step);
            const double f = p.pitch - e * step;
            if (f != 0.0 && std::abs (f) <= step * params.levelSnapWindow)
                p.pitch = e * step;
        }
    }

    // Keep marks.
    auto& keep = scratch.keep;
    auto& prot = scratch.prot;
    keep.assign ((size_t) n, 0);
    prot.assign ((size_t) n, 0);
    for (int i = 0; i < n; ++i)
        prot[(size_t) i] = isProtected (t (i)) ? 1 : 0;
    keep.front() = keep.back() = 1;
    for (int i = 1; i < n - 1; ++i)
    {
        const double u = v (i - 1), r = v (i + 1), x = v (i);
        const bool flatBefore = std::abs (x - u) <= params.flatTolerance;
        const bool flatAfter = std::abs (r - x) <= params.flatTolerance;
        if (prot[(size_t) i] || x - std::max (u, r) > params.peakProminence
            || std::min (u, r) - x > params.peakProminence || flatBefore != flatAfter)
            keep[(size_t) i] = 1;
    }

    // Easy glides: a short stall inside a rising or falling glide loses its two corners.
    for (int j = 1; j <= n - 2;)
    {
        int next = j + 1;
        if (keep[(size_t) j] && ! prot[(size_t) j])
        {
            int k = j;
            while (k + 1 < n && std::abs (v (k + 1) - v (k)) <= params.flatStep)
                ++k;
            if (k > j && k < n - 1 && ! prot[(size_t) k] && (t (k) - t (j)) * c < params.maxPlateauBeats)
            {
                const double d1 = v (j) - v (j - 1), d2 = v (k + 1) - v (k);
                if (std::abs (d1) > 0.15 && std::abs (d2) > 0.15 && (d1 > 0) == (d2 > 0)
                    && (t (j) - t (j - 1)) * c > params.minApproachBeats
                    && (t (k + 1) - t (k)) * c > params.minApproachBeats)
                {
                    keep[(size_t) j] = keep[(size_t) k] = 0;
                    next = std::max (k, j + 1);
                }
            }
        }
        j = next;
    }

    // Segments between consecutive kept points.
    const SegmentTolerances tolerances { params.straightThreshold, params.rmsTolerance, params.maxTolerance,
                                         params.relativeTolerance };
    // The fits run left to right: each span's samples start at its left kept point.
    const PitchSpanSampler sampler (pts);
    const CurveReach reach (pts);
    SegmentSamples samples {};
    const auto fitOf = [&] (int from, int to) {
        if (holdsLevel (pts, reach, from, to, tolerances))
            return SegmentFitResult { true };
        return fitSpan (sampler, from, t (from), v (from), t (to), v (to), segmentSampleTimes (t (from), t (to)), samples,
                        tolerances);
    };
    auto& out = scratch.out;
    out.clear();
    out.push_back (pts.front());
    int M = 0;
    for (int k = 1; k < n; ++k)
    {
        if (! keep[(size_t) k])
            continue;

        if (k == M + 1 || t (k) - t (M) < 1e-9)
        {
            out.insert (out.end(), pts.begin() + M + 1, pts.begin() + k + 1);
        }
        else if (const auto fit = fitOf (M, k); fit.passed)
        {
            auto& left = out.back();
            left.handleOutX = fit.outX;
            left.handleOutY = fit.outY;
            auto right = pts[(size_t) k];
            right.handleInX = fit.inX;
            right.handleInY = fit.inY;
            if (fit.curved)
                left.broken = right.broken = true;
            out.push_back (right);
        }
        else
        {
            out.insert (out.end(), pts.begin() + M + 1, pts.begin() + k + 1);
        }
        M = k;
    }

    // Light time quantize of the inner points.
    if (grid > 1e-9 && out.size() > 2)
    {
        for (size_t i = 1; i + 1 < out.size(); ++i)
        {
            auto& p = out[i];
            if (isProtected (p.time))
                continue;
            const double b = p.time * c + note.startBeat;
            const double line = std::round (b / grid) * grid;
            const double d = std::abs (line - b);
            if (d < 1e-9 || d > std::min (0.35 * grid, params.maxTimeShiftBeats))
                continue;
            const double moved = p.time + (line - b) / c;
            if (! (moved > out[i - 1].time + 1e-4 && moved < out[i + 1].time - 1e-4))
                continue;
            p.time = moved;
            fitHandlesIntoGap (out[i - 1], p);
            fitHandlesIntoGap (p, out[i + 1]);
        }
    }

    if (samePoints (out, note.pitchPoints))
        return false;
    curve = std::vector<PitchPoint> (out.begin(), out.end());
    return true;
}

void takePolishedCurve (model::NoteData& note, std::vector<PitchPoint>&& curve)
{
    note.pitchPoints = std::move (curve);
    if (note.pitchPoints.empty())
        return; // a flat curve removed: nothing hangs on it
    for (auto& lfo : note.pitchLfos)
    {
        lfo.startAnchor = nearestPointIndex (note.pitchPoints, lfo.startTime, lfo.startAnchor);
        lfo.endAnchor = nearestPointIndex (note.pitchPoints, lfo.endTime, lfo.endAnchor);
    }
    clearFlatPitchCurve (note);
}

bool TakePolish (model::NoteData& note, double grid, const TakePolishParams& params)
{
    std::vector<PitchPoint> curve;
    if (! polishedPitchCurve (note, grid, params, curve))
        return false;
    takePolishedCurve (note, std::move (curve));
    return true;
}
} // namespace glimmerkey::voice
