#include "voice/takes/LfoRenderer.h"

#include "model/CurveEvaluation.h"
#include "model/CurvePointInsertion.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace glimmerkey::voice
{
using model::PitchLfo;
using model::PitchPoint;

namespace
{
bool speedEnvelopeVaries (const std::vector<PitchPoint>& envelope)
{
    if (envelope.size() <= 1)
        return false;
    const double first = model::evaluateLfoEnvelope (envelope, 0.0);
    for (int k = 1; k <= 256; ++k)
        if (std::abs (model::evaluateLfoEnvelope (envelope, k / 256.0) - first) > 1e-6)
            return true;
    return false;
}

double speedOf (const std::vector<PitchPoint>& speed, double u) noexcept
{
    return speed.empty() ? 1.0 : std::clamp (model::evaluateLfoEnvelope (speed, u), 0.01, 4.0);
}

/** A point's handles kept within half the gap to its neighbours (either may be null). */
void limitHandlesToHalfGaps (PitchPoint& p, const PitchPoint* previous, const PitchPoint* next)
{
    if (next != nullptr)
    {
        const double half = 0.5 * (next->time - p.time);
        if (half > 1e-9 && p.handleOutX > half)
        {
            const double scale = half / p.handleOutX;
            p.handleOutX *= scale;
            p.handleOutY *= scale;
        }
    }
    if (previous != nullptr)
    {
        const double half = 0.5 * (p.time - previous->time);
        if (half > 1e-9 && -p.handleInX > half)
        {
            const double scale = half / -p.handleInX;
            p.handleInX *= scale;
            p.handleInY *= scale;
        }
    }
}

void limitHandlesToHalfGaps (std::vector<PitchPoint>& points)
{
    // Each point's limit reads only its neighbours' times, which no limit changes.
    for (size_t i = 0; i < points.size(); ++i)
        limitHandlesToHalfGaps (points[i], i > 0 ? &points[i - 1] : nullptr,
                                i + 1 < points.size() ? &points[i + 1] : nullptr);
}

/** Points closer in time than this to the last one kept are left out of a rendering. */
constexpr double sameTime = 1e-6;

/** Which points of a rendering being made have settled, for a SettledLfoPoints: a point does once
    the next one is made (the next cycle's start sets its out-handle before that). */
class SettlingPoints
{
public:
    SettlingPoints (SettledLfoPoints* w, bool limits) noexcept : watcher (w), limitHandles (limits) {}

    /** After a point was added to `result`: shows the one before it; false to stop. */
    bool added (const std::vector<PitchPoint>& result)
    {
        const size_t n = result.size();
        if (watcher == nullptr || n < 2)
            return true;
        PitchPoint p = result[n - 2];
        if (limitHandles)
            limitHandlesToHalfGaps (p, n >= 3 ? &result[n - 3] : nullptr, &result[n - 1]);
        if (anyShown && ! (std::abs (p.time - lastShownTime) > sameTime))
            return true;
        anyShown = true;
        lastShownTime = p.time;
        return watcher->settled (p);
    }

private:
    SettledLfoPoints* watcher;
    bool limitHandles;
    bool anyShown = false;
    double lastShownTime = 0.0;
};

void rotatePerpendicular (std::vector<PitchPoint>& points, const PitchLfo& lfo, double span)
{
    const double angle = std::atan2 ((lfo.endPitch - lfo.startPitch) * 0.25, span);
    const double cs = std::cos (angle), sn = std::sin (angle);
    const double t0 = lfo.startTime, p0 = lfo.startPitch;
    for (auto& p : points)
    {
        const double dt = p.time - t0, dv = (p.pitch - p0) / 4.0;
        p.time = t0 + dt * cs - dv * sn;
        p.pitch = p0 + 4.0 * (dv * cs + dt * sn);

        const auto rotateHandle = [cs, sn] (double& x, double& y) {
            const double hx = x, hy = y / 4.0;
            x = hx * cs - hy * sn;
            y = 4.0 * (hy * cs + hx * sn);
        };
        rotateHandle (p.handleInX, p.handleInY);
        rotateHandle (p.handleOutX, p.handleOutY);
    }
}
} // namespace

void LfoPhasePlan::plan (const PitchLfo& lfo)
{
    usable = false;
    mode = std::clamp (lfo.syncMode, 0, 2);
    const auto& speed = lfo.speedPoints;
    const auto integral = model::lfoSpeedIntegral (lfo.cycles, mode, speed);
    if (integral.meanSpeed < 0.001)
        return;

    baseCycles = integral.baseCycles;
    phaseOffset = integral.phaseOffset;
    steps = model::lfoDensitySampleCount (speed);
    const double e = baseCycles;
    const int N = steps;
    phase.assign ((size_t) N + 1, 0.0);
    for (int i = 0; i < N; ++i)
        phase[(size_t) i + 1] = phase[(size_t) i] + speedOf (speed, (i + 0.5) / N) * e / N;
    totalPhase = phase[(size_t) N];
    speedVaries = speedEnvelopeVaries (speed);
    usable = true;
}

/** A pitch curve as a rendering's base, walked three ways: the points' times, their in-handles'
    ends and their out-handles' ends each rise along a rendering, so each walk keeps its own
    place on the curve instead of searching it (the values are the search's). */
class WalkedCurve
{
public:
    explicit WalkedCurve (const std::vector<PitchPoint>& points) noexcept : walks (threeOf (model::PitchCurveWalker (points))) {}

    double operator() (double x, int which) noexcept { return walks[(size_t) which].at (x); }

private:
    static std::array<model::PitchCurveWalker, 3> threeOf (const model::PitchCurveWalker& walk) noexcept
    {
        return { walk, walk, walk };
    }

    std::array<model::PitchCurveWalker, 3> walks;
};

/** One rendering of an LFO under its plan, riding on `base`: base (x, 0) at the points, base (x, 1)
    at their in-handles' ends and base (x, 2) at their out-handles'. */
struct LfoRendering
{
    /** False when `watcher` stopped the rendering. */
    template <typename Base>
    static bool run (const PitchLfo& lfo, const LfoPhasePlan& plan, Base&& base, std::vector<PitchPoint>& result,
                     std::vector<PitchPoint>& aligned, SettledLfoPoints* watcher = nullptr)
    {
        result.clear();
        const double t0 = lfo.startTime, t1 = lfo.endTime, span = t1 - t0;
        if (! (lfo.cycles >= 0.05) || ! (t1 > t0) || ! (lfo.depth >= 0.001) || lfo.shapePoints.empty()
            || ! std::isfinite (lfo.cycles) || ! std::isfinite (span) || ! plan.usable)
            return true;

        const int mode = plan.mode;
        const auto& speed = lfo.speedPoints;
        const double e = plan.baseCycles;
        const double f = plan.phaseOffset;
        const int N = plan.steps;
        const auto& phase = plan.phase;
        const double T = plan.totalPhase;

        const double estimate = (std::ceil (T + f) + 1.0) * (double) lfo.shapePoints.size();
        if (! std::isfinite (estimate) || estimate > (double) maxRenderedLfoPoints)
            return true;

        // The shape is copied only when phase alignment adds points to it: many LFOs are rendered
        // at once after an edit, and the free-running ones read it as it is.
        const std::vector<PitchPoint>* shapeList = &lfo.shapePoints;
        if (mode >= 1)
        {
            aligned = lfo.shapePoints;
            if (const double startFraction = f - std::floor (f); startFraction > 1e-6)
                model::insertCurvePoint (aligned, startFraction);
            if (const double endFraction = (T + f) - std::floor (T + f); endFraction > 1e-6 && endFraction < 0.999999)
                model::insertCurvePoint (aligned, endFraction);
            shapeList = &aligned;
        }
        const auto& shape = *shapeList;

        const auto positionOf = [&] (double q) {
            if (q <= 0.0)
                return 0.0;
            if (q >= T)
                return 1.0;
            const auto it = std::upper_bound (phase.begin(), phase.end(), q);
            const auto k = (size_t) std::max<std::ptrdiff_t> (0, (it - phase.begin()) - 1);
            const double width = phase[k + 1] - phase[k];
            return ((double) k + (q - phase[k]) / (width + 1e-12)) / N;
        };
        // The base at a handle's end is the base at its point when the handle is flat in time
        // (x + 0 is x): the shapes without handles ask for each point once instead of three times.
        const auto baseAtHandle = [&base] (double x, double handleX, double atX, int which) {
            return handleX == 0.0 ? atX : base (x + handleX, which);
        };

        if (result.capacity() < (size_t) estimate)
            result.reserve ((size_t) estimate);
        // A rotation moves every point: a perpendicular LFO settles only once it is whole.
        SettlingPoints settling (lfo.perpendicular && span > 0.001 ? nullptr : watcher, plan.speedVaries);
        double lastBase = 0.0;
        for (double i = std::floor (f + 1e-9); i < T + f - 0.01; i += 1.0)
        {
            for (size_t j = 0; j < shape.size(); ++j)
            {
                const auto& s = shape[j];
                const double cyclePhase = i + s.time;
                if (cyclePhase < f - 1e-9 || cyclePhase > T + f + 0.001)
                    continue;

                const double u = positionOf (cyclePhase - f);
                const double w = t0 + u * span;
                const double C = lfo.depthPoints.empty() ? 1.0
                                                         : std::clamp (model::evaluateLfoEnvelope (lfo.depthPoints, u), 0.0, 1.0);
                const double L = span / (speedOf (speed, u) * e);

                const double outX = L * s.handleOutX;
                if (j == 0 && ! result.empty())
                {
                    auto& last = result.back();
                    last.handleOutX = outX;
                    last.handleOutY = lfo.depth * s.handleOutY * C + (baseAtHandle (last.time, outX, lastBase, 2) - lastBase);
                    last.broken = true;
                    continue;
                }

                const double B = base (w, 0);
                PitchPoint p;
                p.time = w;
                p.pitch = C * lfo.depth * s.pitch + B;
                p.handleInX = L * s.handleInX;
                p.handleInY = lfo.depth * s.handleInY * C + (baseAtHandle (w, p.handleInX, B, 1) - B);
                p.handleOutX = outX;
                p.handleOutY = lfo.depth * s.handleOutY * C + (baseAtHandle (w, outX, B, 2) - B);
                p.broken = s.broken;
                p.original = false;
                result.push_back (p);
                lastBase = B;
                if (! settling.added (result))
                    return false;
            }
        }

        if (plan.speedVaries)
            limitHandlesToHalfGaps (result);

        if (lfo.perpendicular && span > 0.001)
            rotatePerpendicular (result, lfo, span);

        if (mode == 0 && ! lfo.keepEnd && result.size() > 2 && T < 1.0)
        {
            const double p0 = lfo.startPitch;
            if (std::abs (result[result.size() - 2].pitch - p0) > 2.0 * std::abs (result.back().pitch - p0))
                result.pop_back();
        }

        if (result.size() > 2)
        {
            // Points at the time of the last one kept are dropped, in place.
            size_t kept = 0;
            for (size_t k = 1; k < result.size(); ++k)
                if (std::abs (result[k].time - result[kept].time) > sameTime)
                    result[++kept] = result[k];
            result.resize (kept + 1);
        }
        return true;
    }
};

std::vector<PitchPoint> renderLfoToPitchPoints (const PitchLfo& lfo, std::function<double (double)> base)
{
    LfoPhasePlan plan;
    const double span = lfo.endTime - lfo.startTime;
    if (! (lfo.cycles >= 0.05) || ! (lfo.endTime > lfo.startTime) || ! (lfo.depth >= 0.001) || lfo.shapePoints.empty()
        || ! std::isfinite (lfo.cycles) || ! std::isfinite (span))
        return {};
    plan.plan (lfo);
    std::vector<PitchPoint> result, aligned;
    if (base)
    {
        LfoRendering::run (lfo, plan, [&base] (double x, int) { return base (x); }, result, aligned);
    }
    else
    {
        const double t0 = lfo.startTime, p0 = lfo.startPitch, p1 = lfo.endPitch;
        if (lfo.perpendicular)
            LfoRendering::run (lfo, plan, [p0] (double, int) { return p0; }, result, aligned);
        else
            LfoRendering::run (
                lfo, plan, [t0, span, p0, p1] (double x, int) { return p0 + (p1 - p0) * (x - t0) / span; }, result,
                aligned);
    }
    return result;
}

void renderLfoOnCurve (const PitchLfo& lfo, const LfoPhasePlan& plan, const std::vector<PitchPoint>& basePoints,
                       std::vector<PitchPoint>& out, std::vector<PitchPoint>& aligned)
{
    LfoRendering::run (lfo, plan, WalkedCurve (basePoints), out, aligned);
}

bool renderLfoOnCurve (const PitchLfo& lfo, const LfoPhasePlan& plan, const std::vector<PitchPoint>& basePoints,
                       std::vector<PitchPoint>& out, std::vector<PitchPoint>& aligned, SettledLfoPoints& watcher)
{
    return LfoRendering::run (lfo, plan, WalkedCurve (basePoints), out, aligned, &watcher);
}
} // namespace glimmerkey::voice
