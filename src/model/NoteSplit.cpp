/*
 * Cuts one note into two at a beat inside it. The beat becomes a note time c between 0 and 1, and
 * the curve, LFO and chop steps work from c with the factors rL = 1 / c and rR = 1 / (1 - c),
 * which stretch each side of the cut back to a full 0..1. LFOs that cross the cut go through their
 * type's splitAt, the others are only rescaled. Anchors are repaired last, once the halves have
 * their final points and LFOs. The source is only read, and no state is kept between calls.
 */
#include "model/NoteSplit.h"

#include "model/UnitInterval.h"
#include "model/CurveEvaluation.h"
#include "model/CurvePointInsertion.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::model
{
namespace
{
    // Floor rather than truncation keeps the result in a cycle's range for negative phases too:
    // -0.25 gives 0.75.
    double frac (double y) noexcept { return y - std::floor (y); }

    // These overloads let splitPoints serve both point types; only pitch points carry the original
    // mark, so for automation points clearing it does nothing.
    double& valueOf (PitchPoint& p) noexcept { return p.pitch; }
    double& valueOf (AutomationPoint& p) noexcept { return p.value; }
    void clearOriginal (PitchPoint& p) noexcept { p.original = false; }
    void clearOriginal (AutomationPoint&) noexcept {}

    // Inserts a point at the cut, shares the others out by side and rescales them, then gives each
    // half its own copy of the cut point. With c = 0.25, a point at 0.1 lands at 0.4 of the left
    // half and one at 0.75 at about 0.667 of the right. An empty curve gives two empty halves.
    template <typename Point>
    SplitHalves<Point> splitPoints (const std::vector<Point>& points, double c, double valueAtCut)
    {
        SplitHalves<Point> halves;
        if (points.empty())
            return halves;

        auto cut = points;
        int k = insertCurvePoint (cut, c);
        if (k < 0)
        {
            // Without an inserted point to build on, a plain one goes in before the first point
            // that is not earlier than c, which keeps the list in time order.
            Point atCut {};
            atCut.time = c;
            const auto pos = std::find_if (cut.begin(), cut.end(), [c] (const Point& p) { return ! (p.time < c); });
            k = (int) (pos - cut.begin());
            cut.insert (pos, atCut);
        }
        // The value comes from the caller, so both halves meet at exactly the same height whatever
        // the insertion worked out.
        valueOf (cut[(size_t) k]) = valueAtCut;
        clearOriginal (cut[(size_t) k]);

        const double rL = 1.0 / c;
        const double rR = 1.0 / (1.0 - c);
        for (size_t i = 0; i < cut.size(); ++i)
        {
            if ((int) i == k)
                continue;
            auto p = cut[i];
            // Other points within 0.001 of the cut go to neither half: the cut point stands in for
            // them, and no near-duplicate is left beside a half's edge.
            if (p.time < c - 0.001)
            {
                p.time *= rL;
                p.handleInX *= rL;
                p.handleOutX *= rL;
                halves.first.push_back (p);
            }
            else if (p.time > c + 0.001)
            {
                p.time = (p.time - c) * rR;
                p.handleInX *= rR;
                p.handleOutX *= rR;
                halves.second.push_back (p);
            }
        }

        // The cut point closes the left half and opens the right one. Each copy keeps only the
        // handle that faces into its own half, its x stretched like the times.
        auto leftEnd = cut[(size_t) k];
        leftEnd.time = 1.0;
        leftEnd.handleInX *= rL;
        leftEnd.handleOutX = leftEnd.handleOutY = 0.0;
        halves.first.push_back (leftEnd);

        auto rightStart = cut[(size_t) k];
        rightStart.time = 0.0;
        rightStart.handleInX = rightStart.handleInY = 0.0;
        rightStart.handleOutX *= rR;
        halves.second.insert (halves.second.begin(), rightStart);
        return halves;
    }

    /** The share of the speed integral that lies before position f of the LFO's range. */
    double speedShareBefore (const std::vector<PitchPoint>& speed, double f)
    {
        if (speed.empty())
            return f;
        // Midpoint sum with about 2048 steps over the whole range, so f = 0.5 takes 1024. At least
        // one step is taken, which keeps f = 0 from dividing by zero and gives 0.
        int n = (int) std::ceil (f * 2048.0);
        if (n < 2)
            n = 1;
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += (f / n) * std::clamp (evaluateLfoEnvelope (speed, (i + 0.5) * f / n), 0.01, 4.0);
        return sum;
    }

    /** The parts of the LFO split shared by pitch and expression LFOs. */
    template <typename Lfo>
    std::pair<Lfo, Lfo> splitLfo (const Lfo& lfo, double c, double rL, double rR, int syncMode)
    {
        const double s0 = lfo.startTime;
        const double e0 = lfo.endTime;
        // Where the cut falls within the LFO's own range: for a range of 0.2 to 0.8 and c = 0.5, f
        // is 0.5. The floor of 1e-9 guards the division for an empty range.
        const double f = clamp01 ((c - s0) / std::max (e0 - s0, 1e-9));
        const auto integral = lfoSpeedIntegral (lfo.cycles, syncMode, lfo.speedPoints);
        const double g = speedShareBefore (lfo.speedPoints, f);

        Lfo left = lfo, right = lfo;
        left.startTime = s0 * rL;
        left.endTime = 1.0;
        right.startTime = 0.0;
        right.endTime = (e0 - c) * rR;
        left.keepEnd = right.keepEnd = true;
        // Cycles are shared by f, not by g, because each half also keeps its part of the speed
        // curve, which applies the speed again. Six base cycles cut at f = 0.5 give three to each
        // half.
        left.cycles = integral.baseCycles * f;
        right.cycles = integral.baseCycles * (1.0 - f);
        left.depthPoints = cutCurveRange (lfo.depthPoints, 0.0, f);
        right.depthPoints = cutCurveRange (lfo.depthPoints, f, 1.0);
        left.speedPoints = cutCurveRange (lfo.speedPoints, 0.0, f);
        right.speedPoints = cutCurveRange (lfo.speedPoints, f, 1.0);

        // p0 is the phase at the LFO's start and pc the phase reached at the cut. Each half gets
        // the shape rotated to begin at its own phase, so the right half goes on where the left
        // one stops.
        const double p0 = integral.phaseOffset;
        const double pc = integral.baseCycles * g + p0;
        left.shapePoints = rotateCycleCurve (lfo.shapePoints, frac (p0));
        // q is the place in the rotated cycle where the left half stops. With 3 base cycles, g =
        // 0.5 and no speed points, 1.5 cycles have run and q is 0.5. Close to a cycle's edge no
        // point is added.
        const double q = frac (pc - p0);
        if (q > 0.001 && q < 0.999)
            insertCurvePoint (left.shapePoints, q);

        right.shapePoints = rotateCycleCurve (lfo.shapePoints, frac (pc));
        if (syncMode != 0)
        {
            const double r = frac (integral.effectiveCycles + p0 - pc);
            if (r > 0.001 && r < 0.999)
                insertCurvePoint (right.shapePoints, r);
        }
        // Generated points lie in the uncut note's time, so the copied ones fit neither half.
        left.generatedPoints.clear();
        right.generatedPoints.clear();
        return { std::move (left), std::move (right) };
    }

    template <typename Lfo>
    SplitHalves<Lfo> splitLfoList (const std::vector<Lfo>& lfos, double c)
    {
        const double rL = 1.0 / c;
        const double rR = 1.0 / (1.0 - c);
        SplitHalves<Lfo> halves;
        for (const auto& lfo : lfos)
        {
            const double s0 = lfo.startTime;
            const double e0 = lfo.endTime;
            // A sliver at the cut would become an empty range past the end of a half.
            const bool sliverAtCut = e0 - s0 <= 1e-6 && e0 >= c - 0.001 && s0 <= c + 0.001;
            if (sliverAtCut)
                continue;
            if (e0 <= c + 0.001)
            {
                auto copy = lfo;
                copy.startTime = s0 * rL;
                copy.endTime = e0 * rL;
                halves.first.push_back (std::move (copy));
            }
            else if (s0 >= c - 0.001)
            {
                auto copy = lfo;
                copy.startTime = (s0 - c) * rR;
                copy.endTime = (e0 - c) * rR;
                halves.second.push_back (std::move (copy));
            }
            else
            {
                // Only an LFO reaching more than 0.001 past the cut on both sides gets here, so
                // neither part is a sliver.
                auto parts = lfo.splitAt (c, rL, rR);
                halves.first.push_back (std::move (parts.first));
                halves.second.push_back (std::move (parts.second));
            }
        }
        return halves;
    }
} // namespace

std::pair<PitchLfo, PitchLfo> PitchLfo::splitAt (double c, double rL, double rR) const
{
    // The sync mode is used up in working out the cycle count and phase that the halves now hold
    // themselves; left set, it would be applied a second time.
    auto parts = splitLfo (*this, c, rL, rR, syncMode);
    parts.first.syncMode = parts.second.syncMode = 0;
    return parts;
}

std::pair<ExpressionLfo, ExpressionLfo> ExpressionLfo::splitAt (double c, double rL, double rR) const
{
    return splitLfo (*this, c, rL, rR, 0);
}

SplitHalves<PitchPoint> splitPitchPoints (const std::vector<PitchPoint>& points, double c, double v)
{
    return splitPoints (points, c, v);
}

SplitHalves<AutomationPoint> splitExpressionPoints (const std::vector<AutomationPoint>& points, double c)
{
    return splitPoints (points, c, evaluateExpressionCurve (points, c));
}

SplitHalves<PitchLfo> splitPitchLfos (const std::vector<PitchLfo>& lfos, double c) { return splitLfoList (lfos, c); }
SplitHalves<ExpressionLfo> splitExpressionLfos (const std::vector<ExpressionLfo>& lfos, double c) { return splitLfoList (lfos, c); }

std::pair<NoteData, NoteData> splitNoteData (const NoteData& source, double beat)
{
    const double s = source.startBeat;
    const double length = source.lengthBeats;
    const double x = beat;
    // The beat must lie strictly inside the note: at either end c is 0 or 1 and one of the factors
    // below divides by zero. A note at beat 4 of length 2 cut at 4.5 gives c = 0.25, with lengths
    // 0.5 and 1.5.
    const double c = (x - s) / length;
    const double rL = 1.0 / c;
    const double rR = 1.0 / (1.0 - c);

    NoteData left = source, right = source;
    left.startBeat = s;
    left.lengthBeats = x - s;
    right.startBeat = x;
    right.lengthBeats = s + length - x;
    left.groupId = right.groupId = 0;

    const double v = source.pitchPoints.empty() ? 0.0 : evaluatePitchCurve (source.pitchPoints, c);
    std::tie (left.pitchPoints, right.pitchPoints) = splitPitchPoints (source.pitchPoints, c, v);
    std::tie (left.pressurePoints, right.pressurePoints) = splitExpressionPoints (source.pressurePoints, c);
    std::tie (left.slidePoints, right.slidePoints) = splitExpressionPoints (source.slidePoints, c);
    std::tie (left.panPoints, right.panPoints) = splitExpressionPoints (source.panPoints, c);

    // Both copies bring the source's chop along, so it is switched off first and then on again
    // only for a half that takes the range.
    left.chopOn = right.chopOn = false;
    if (source.chopOn)
    {
        const double rs = source.chop.rangeStart;
        const double re = source.chop.rangeEnd;
        if (re <= c + 0.001)
        {
            left.chopOn = true;
            left.chop.rangeStart = rs * rL;
            left.chop.rangeEnd = re * rL;
        }
        else if (rs >= c - 0.001)
        {
            right.chopOn = true;
            right.chop.rangeStart = (rs - c) * rR;
            right.chop.rangeEnd = (re - c) * rR;
        }
        else
        {
            left.chopOn = true;
            left.chop.rangeStart = rs * rL;
            left.chop.rangeEnd = 1.0;
        }
    }

    std::tie (left.pitchLfos, right.pitchLfos) = splitPitchLfos (source.pitchLfos, c);
    std::tie (left.expressionLfos, right.expressionLfos) = splitExpressionLfos (source.expressionLfos, c);

    // The sound end is an absolute beat, so it is not rescaled; it goes to the half it falls in
    // and the other half gets -1.
    const double e = source.soundEndBeat;
    left.soundEndBeat = (e > 0.0 && x > e) ? e : -1.0;
    right.soundEndBeat = x < e ? e : -1.0;

    const double o = source.curveOriginBeat;
    // Moved by as much as the right half's start, so the distance between start and origin stays
    // that of the source. A negative origin is left alone.
    if (o >= 0.0)
        right.curveOriginBeat = o + (x - s);

    // The copied anchors still refer to the points of the uncut curves.
    for (auto* half : { &left, &right })
    {
        half->repairLfoAnchors();
        half->repairExpressionLfoAnchors();
    }
    return { std::move (left), std::move (right) };
}

} // namespace glimmerkey::model
