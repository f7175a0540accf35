#include "voice/takes/LfoTrialFit.h"

#include "model/BezierMath.h"
#include "model/CurveEvaluation.h"

#include <cmath>

namespace glimmerkey::voice
{
using model::PitchLfo;
using model::PitchPoint;

namespace
{
/** The sum of squares over the take's points, added as far as the settled points of the
    rendering reach: a take point is compared once a settled point lies later than it, so the
    segment it falls in is the one the whole rendering will have. */
class TrialSum final : public SettledLfoPoints
{
public:
    TrialSum (const PitchLfo& lfo, const std::vector<PitchPoint>& t, int from, int to, int n, double l,
              std::vector<PitchPoint>& s)
        : take (t), next (from), last (to), count (n), limit (l), start (lfo.startTime), end (lfo.endTime),
          shown (s)
    {
        checkFrom = limit * limit * (double) count * (1.0 - 1e-9);
        shown.clear();
    }

    bool settled (const PitchPoint& point) override
    {
        if (! shown.empty() && point.time < shown.back().time)
            unsorted = true;
        shown.push_back (point);
        if (unsorted)
            return true;
        for (; next <= last; ++next)
        {
            const double x = take[(size_t) next].time;
            if (x < start || x > end)
                continue;
            if (! (x < point.time))
                return true;
            if (add (valueAt (x)))
                return false;
        }
        return true;
    }

    /** The rest of the take's points against the whole rendering; false once out of reach. */
    bool finish (const std::vector<PitchPoint>& rendering)
    {
        // The times of a rendering rise (its positions rise with the phase): this only guards
        // the walk above, which needs them to, by starting over as a plain comparison.
        if (unsorted || (! shown.empty() && rendering.back().time < shown.back().time))
        {
            sumSquares = 0.0;
            next = first;
        }
        model::PitchCurveWalker renderedAt (rendering);
        for (; next <= last; ++next)
        {
            const double x = take[(size_t) next].time;
            if (x < start || x > end)
                continue;
            if (add (renderedAt.at (x)))
                return false;
        }
        return true;
    }

    double error() const { return std::sqrt (sumSquares / count); }

private:
    /** Adds the point's square; true once the error can no longer fall below the limit. */
    bool add (double rendered)
    {
        const double d = rendered - take[(size_t) next].pitch;
        sumSquares += d * d;
        return sumSquares >= checkFrom && std::sqrt (sumSquares / count) >= limit;
    }

    /** The rendering's value at x, before the last settled point: what evaluating the whole
        rendering gives there. */
    double valueAt (double x)
    {
        if (! (x > shown.front().time))
            return model::evaluatePitchCurve (shown.data(), 1, x);
        if (x < lastX)
            segment = 1;
        lastX = x;
        const size_t before = segment;
        while (! (shown[segment].time > x))
            ++segment;
        if (segment != before || ! prepared)
        {
            const auto& a = shown[segment - 1];
            const auto& b = shown[segment];
            current = model::CurveSegment (a.time, a.pitch, a.handleOutX, a.handleOutY, b.time, b.pitch, b.handleInX,
                                           b.handleInY);
            prepared = true;
        }
        return current.at (x);
    }

    const std::vector<PitchPoint>& take;
    int next;
    const int first = next, last, count;
    const double limit, start, end;
    double checkFrom = 0.0, sumSquares = 0.0, lastX = 0.0;
    std::vector<PitchPoint>& shown;
    size_t segment = 1;
    bool unsorted = false;
    model::CurveSegment current; ///< the segment valueAt last evaluated in, made when it entered it
    bool prepared = false;
};
} // namespace

std::optional<double> trialLfoFit (const PitchLfo& lfo, const LfoPhasePlan& plan, const std::vector<PitchPoint>& base,
                                   const std::vector<PitchPoint>& take, int first, int last, int count, double limit,
                                   LfoTrialFitRoom& room)
{
    TrialSum sum (lfo, take, first, last, count, limit, room.settled);
    if (! renderLfoOnCurve (lfo, plan, base, room.rendering, room.aligned, sum))
        return std::nullopt;
    if (room.rendering.size() <= 2 || ! sum.finish (room.rendering))
        return std::nullopt;
    return sum.error();
}
} // namespace glimmerkey::voice
