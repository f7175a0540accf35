/*
 * Turns a chopped note into separate notes: an unchopped piece before the chop range, one note for
 * each slice that sounds long enough, and an unchopped piece after the range. Positions are
 * fractions of the source note, scaled to beats when a piece is made. Each piece gets pitch and
 * expression curves restated over its own length, with a few points where the source is straight
 * and dense samples where it is not. The source is only read.
 */
#include "model/ChopBake.h"

#include "model/ChoppedPart.h"
#include "model/CurveEvaluation.h"
#include "model/UnitInterval.h"
#include "model/NoteExpansion.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::model
{
namespace
{

    bool hasGenerated (const ExpressionLfo& lfo, int type) noexcept
    {
        return lfo.type == type && ! lfo.generatedPoints.empty();
    }

    // The first LFO of this type with a rendered curve covering x replaces the note's own curve;
    // both ends of its range count as covered.
    double expressionValueAt (const NoteData& source, int type, double x)
    {
        for (const auto& lfo : source.expressionLfos)
            if (hasGenerated (lfo, type) && lfo.startTime <= x && x <= lfo.endTime)
                return evaluateExpressionCurve (lfo.generatedPoints, x);
        return evaluateExpressionCurve (source.expressionCurve (type), x);
    }


    std::vector<PitchPoint> straightPitch (const NoteData& source, double x0, double x1)
    {
        std::vector<PitchPoint> points (2);
        points[0].pitch = source.pitchAtNormalized (x0);
        points[1].time = 1.0;
        points[1].pitch = source.pitchAtNormalized (x1);
        return points;
    }

    std::vector<PitchPoint> sampledPitch (const NoteData& source, double x0, double x1)
    {
        // The count is at least 8, so dividing by n is defined; n steps need n + 1 points to
        // include both ends.
        const int n = pitchSampleCount (source, x1 - x0);
        std::vector<PitchPoint> points ((size_t) n + 1);
        for (int i = 0; i <= n; ++i)
        {
            const double t = (double) i / n;
            points[(size_t) i].time = t;
            points[(size_t) i].pitch = source.pitchAtNormalized (x0 + t * (x1 - x0));
        }
        return points;
    }

    bool hasPitchCurveOrLfo (const NoteData& n) noexcept { return ! n.pitchPoints.empty() || ! n.pitchLfos.empty(); }

    std::vector<PitchPoint> followedPitch (const NoteData& source, double x0, double x1)
    {
        return isPitchCurveLinear (source.pitchPoints, source.pitchLfos, x0, x1, 0.005) ? straightPitch (source, x0, x1)
                                                                                         : sampledPitch (source, x0, x1);
    }

    void fillSliceExpression (NoteData& part, const NoteData& source, double x0, double x1)
    {
        for (int type = 0; type < 3; ++type)
        {
            const bool lfoHasPoints = std::any_of (source.expressionLfos.begin(), source.expressionLfos.end(),
                                                   [type] (const ExpressionLfo& l) { return hasGenerated (l, type); });
            // A type with neither a curve nor a rendered LFO is left as choppedPartOf made it.
            if (! source.expressionCurve (type).empty() || lfoHasPoints)
                part.expressionCurve (type) = sampleExpressionSpan (source, type, x0, x1);
        }
    }

    /** A baked note looks like a freshly drawn one: it keeps the source's colours and design but
        not its fade, which belongs to the chopped note the bake replaces. */
    NoteData bakedChopPartOf (const NoteData& source, double startBeat, double lengthBeats, int velocity)
    {
        auto part = choppedPartOf (source, startBeat, lengthBeats, velocity);
        part.opacity = NoteData {}.opacity;
        return part;
    }

    // For a note at beat 8 lasting 4 beats, the span 0.25 to 0.75 gives a piece at beat 9 lasting
    // 2 beats.
    NoteData unchoppedPiece (const NoteData& source, double x0, double x1)
    {
        auto piece = bakedChopPartOf (source, source.startBeat + x0 * source.lengthBeats, (x1 - x0) * source.lengthBeats, source.velocity);
        if (hasPitchCurveOrLfo (source))
            piece.pitchPoints = followedPitch (source, x0, x1);
        fillSliceExpression (piece, source, x0, x1);
        return piece;
    }

    // a and b are fractions of the whole note, while mid is a fraction of the chop range. The gap
    // is taken off the end of the slice: from 0.2 to 0.4 with a gap of 0.25, it sounds for 0.15
    // and ends at 0.35.
    void emitChopSlice (std::vector<NoteData>& out, const NoteData& source, double a, double b, double mid)
    {
        const double g = source.chop.gapAt (mid);
        const double sounding = (1.0 - g) * (b - a);
        // Written as negated comparisons so that a NaN length is rejected too.
        if (! (sounding >= 0.001) || ! (b - a >= 0.001))
            return;
        const double z = a + sounding;
        auto slice = bakedChopPartOf (source, source.startBeat + a * source.lengthBeats, sounding * source.lengthBeats,
                                  chopSliceVelocity (source, mid));
        if (hasPitchCurveOrLfo (source))
            slice.pitchPoints = source.chop.followCurve ? followedPitch (source, a, z) : straightPitch (source, a, z);
        fillSliceExpression (slice, source, a, z);
        out.push_back (std::move (slice));
    }
} // namespace

int pitchSampleCount (const NoteData& source, double span)
{
    // Takes 128 samples per whole note, or 16 per cycle of the fastest rendered LFO if that is
    // more. An LFO of 10 cycles over half the note runs at 20 per note, so a span of 0.25 gets 80
    // samples instead of 32.
    const int base = std::max (8, (int) (span * 128.0));
    double fastest = 0.0;
    bool found = false;
    for (const auto& lfo : source.pitchLfos)
    {
        if (lfo.generatedPoints.empty())
            continue;
        found = true;
        fastest = std::max (fastest, lfo.cycles / std::max (lfo.endTime - lfo.startTime, 1e-6));
    }
    if (found && fastest > 0.0)
        return std::clamp (std::max (base, (int) std::ceil (fastest * span * 16.0)), 8, 1024);
    return std::min (base, 256);
}

std::vector<AutomationPoint> sampleExpressionSpan (const NoteData& source, int type, double x0, double x1)
{
    const auto& curve = source.expressionCurve (type);
    // The floor keeps the division by span below defined when both ends coincide.
    const double span = std::max (x1 - x0, 1e-6);
    double fastest = 0.0;
    bool lfoHasPoints = false;
    for (const auto& lfo : source.expressionLfos)
    {
        if (! hasGenerated (lfo, type))
            continue;
        lfoHasPoints = true;
        fastest = std::max (fastest, lfo.cycles / std::max (lfo.endTime - lfo.startTime, 1e-6));
    }
    // With every handle at zero the curve is straight between its points, so keeping those points
    // is enough and no sampling is needed.
    const bool curved = std::any_of (curve.begin(), curve.end(), [] (const AutomationPoint& p) {
        return p.handleInX != 0.0 || p.handleInY != 0.0 || p.handleOutX != 0.0 || p.handleOutY != 0.0;
    });

    std::vector<AutomationPoint> result;
    if (! lfoHasPoints && ! curved)
    {
        AutomationPoint first;
        first.value = expressionValueAt (source, type, x0);
        result.push_back (first);
        for (const auto& p : curve)
        {
            // Points within 0.001 of an end are left out, since the ends get points of their own.
            // Over the span 0.2 to 0.6, a point at 0.5 moves to 0.75.
            if (p.time > x0 + 0.001 && p.time < x1 - 0.001)
            {
                AutomationPoint inner;
                inner.time = clamp01 ((p.time - x0) / span);
                inner.value = p.value;
                result.push_back (inner);
            }
        }
        AutomationPoint last;
        last.time = 1.0;
        last.value = expressionValueAt (source, type, x1);
        result.push_back (last);
        return result;
    }

    // A span of 0.25 without an LFO gives 24 + 8 = 32 steps; an LFO at 20 cycles per note raises
    // that to 50 + 8 = 58.
    const int n = std::clamp (std::max ((int) (span * 96.0), (int) std::ceil (fastest * span * 10.0)) + 8, 12, 160);
    result.resize ((size_t) n + 1);
    for (int i = 0; i <= n; ++i)
    {
        const double t = (double) i / n;
        result[(size_t) i].time = t;
        result[(size_t) i].value = expressionValueAt (source, type, x0 + t * span);
    }
    return result;
}

// No value means there is nothing to bake. An empty list is a different result: the chop covers
// the whole note and every slice was too short.
std::optional<std::vector<NoteData>> bakeChopParts (const NoteData& source)
{
    if (! source.chopOn)
        return std::nullopt;

    const auto& chop = source.chop;
    const double w = chop.rangeStart;
    const double b = chop.rangeEnd;
    const double h = b - w;
    // A rhythm mode without ranges falls back to the slice times, of which two are needed to bound
    // one slice.
    const bool useRhythm = chop.mode > 0 && ! chop.rhythmRanges.empty();
    if (! useRhythm && chop.sliceTimes.size() < 2)
        return std::nullopt;

    std::vector<NoteData> out;
    if (w > 0.001)
        out.push_back (unchoppedPiece (source, 0.0, w));

    if (useRhythm)
    {
        // Rhythm positions are fractions of the chop range. With a range of 0.2 to 0.7, a rhythm
        // range of 0.5 to 1 covers 0.45 to 0.7 of the note, while its midpoint is passed on as
        // 0.75.
        for (const auto& r : chop.rhythmRanges)
            emitChopSlice (out, source, w + r.start * h, w + r.end * h, (r.start + r.end) / 2.0);
    }
    else
    {
        for (size_t k = 0; k + 1 < chop.sliceTimes.size(); ++k)
        {
            const double b0 = chop.sliceTimes[k];
            const double b1 = chop.sliceTimes[k + 1];
            emitChopSlice (out, source, w + b0 * h, w + b1 * h, (b0 + b1) / 2.0);
        }
    }

    // As at the front, a remainder of 0.001 of the note or less makes no piece.
    if (b < 0.999)
        out.push_back (unchoppedPiece (source, b, 1.0));
    return out;
}

} // namespace glimmerkey::model
