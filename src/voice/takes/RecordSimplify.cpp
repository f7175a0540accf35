/*
 * Thins the dense curves of a raw recorded note in place and picks, per curve, between a
 * Douglas-Peucker pass and the musical simplifier. Pitch goes first, by one of three routes:
 * around captured LFO ranges, geometric, or musical. The three expression curves follow, each
 * through simplifyExpressionCurve, which borrows the pitch simplifier by converting points to
 * PitchPoint and back. Tolerances grow with the strength arguments, and highSample replaces
 * several of them with fixed, tighter values.
 */
#include "voice/takes/RecordSimplify.h"

#include "voice/takes/DouglasPeucker.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace glimmerkey::voice
{
using model::AutomationPoint;
using model::NoteData;
using model::PitchPoint;

namespace
{
constexpr int largeCurvePoints = 4000;

double pitchOf (const PitchPoint& p) { return p.pitch; }
double valueOf (const AutomationPoint& p) { return p.value; }

struct Range
{
    double from, to;
};

// Both bounds are exclusive, so a caller that wants the end points of a range included has to
// widen it.
bool insideAny (const std::vector<Range>& ranges, double time)
{
    for (const auto& r : ranges)
        if (time > r.from && time < r.to)
            return true;
    return false;
}

double lineAt (const PitchPoint& a, const PitchPoint& b, double time)
{
    const double span = b.time - a.time;
    // Points at the same time would divide by zero; the earlier pitch stands in for the line.
    if (span <= 1e-12)
        return a.pitch;
    return a.pitch + (b.pitch - a.pitch) * (time - a.time) / span;
}

/** Musical reduction of the pitch points outside the captured LFO ranges. */
void simplifyAroundLfos (NoteData& note, const SimplifyOptions& options)
{
    std::vector<Range> ranges;
    // Widening by 1e-9 puts points exactly on an LFO's start or end inside the range, so they
    // survive unchanged and the anchor search below can find them again.
    for (const auto& lfo : note.pitchLfos)
        ranges.push_back ({ lfo.startTime - 1e-9, lfo.endTime + 1e-9 });

    std::vector<PitchPoint> result, run;
    // Simplifies the pending run of points between LFO ranges and appends it. Runs of 3 points or
    // fewer go through as they are.
    const auto flush = [&] {
        if (run.size() > 3)
            run = simplifyCurveMusical (run, options);
        result.insert (result.end(), run.begin(), run.end());
        run.clear();
    };
    for (const auto& p : note.pitchPoints)
    {
        if (insideAny (ranges, p.time))
        {
            // The pending run must go out before this protected point, or the result would lose
            // its time order.
            flush();
            result.push_back (p);
        }
        else
        {
            run.push_back (p);
        }
    }
    flush();

    const double length = note.lengthBeats;
    // At strength 1 the fit tolerance of 0.08 gives 0.096; at strength 0 it is 0.008, and the
    // floor of 0.08 applies.
    const double lineTolerance = std::max (1.2 * options.fitTolerance, 0.08);
    // Joining separately simplified runs can leave points crowded at the seams. Passes repeat
    // until one removes nothing, since each removal changes the neighbours of the points around
    // it. The first and last points always stay.
    for (bool removed = true; removed && result.size() > 2;)
    {
        removed = false;
        std::vector<PitchPoint> survivors { result.front() };
        for (size_t i = 1; i + 1 < result.size(); ++i)
        {
            const auto& p = result[i];
            const auto& previous = survivors.back();
            const auto& next = result[i + 1];
            // Point times are fractions of the note, so the length turns gaps into beats: in a
            // 2-beat note, a gap of 0.02 is 0.04 beats.
            const bool crowded = (p.time - previous.time) * length <= options.minSpacingBeats
                                 || (next.time - p.time) * length <= options.minSpacingBeats;
            if (! insideAny (ranges, p.time) && crowded
                && std::abs (p.pitch - lineAt (previous, next, p.time)) <= lineTolerance)
            {
                removed = true;
                continue;
            }
            survivors.push_back (p);
        }
        survivors.push_back (result.back());
        result = std::move (survivors);
    }

    note.pitchPoints = std::move (result);
    for (auto& lfo : note.pitchLfos)
    {
        // Removing points shifted the indices, so the anchors are looked up again by time. With
        // several points at one time, the start takes the first match and the end the last;
        // without a match the anchor stays -1.
        lfo.startAnchor = lfo.endAnchor = -1;
        for (size_t i = 0; i < note.pitchPoints.size(); ++i)
        {
            if (lfo.startAnchor < 0 && std::abs (note.pitchPoints[i].time - lfo.startTime) <= 1e-9)
                lfo.startAnchor = (int) i;
            if (std::abs (note.pitchPoints[i].time - lfo.endTime) <= 1e-9)
                lfo.endAnchor = (int) i;
        }
    }
}

// The value travels in the pitch field, which lets the pitch simplifier work on expression curves;
// handles and the broken flag survive the round trip.
std::vector<PitchPoint> toPitchPoints (const std::vector<AutomationPoint>& curve)
{
    std::vector<PitchPoint> points (curve.size());
    for (size_t i = 0; i < curve.size(); ++i)
    {
        const auto& a = curve[i];
        points[i] = { a.time, a.value, a.handleInX, a.handleInY, a.handleOutX, a.handleOutY, a.broken, false };
    }
    return points;
}

std::vector<AutomationPoint> toAutomationPoints (const std::vector<PitchPoint>& points)
{
    std::vector<AutomationPoint> curve (points.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        curve[i] = { p.time, p.pitch, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY, p.broken };
    }
    return curve;
}

bool hasExpressionLfo (const NoteData& note, int type)
{
    return std::any_of (note.expressionLfos.begin(), note.expressionLfos.end(),
                        [type] (const auto& lfo) { return lfo.type == type; });
}
} // namespace

double recordPitchTolerance (double strength)
{
    // Strength 0.5 gives about 0.025. The clamp keeps the result within 0.008 to 0.08.
    return 0.008 * std::pow (10.0, std::clamp (strength, 0.0, 1.0));
}

SimplifyOptions recordPitchSimplifyOptions (const NoteData& note, bool highSample, double grid, double s)
{
    SimplifyOptions o;
    // At s = 0.5 without highSample, the hold tolerance is 0.07, the peak prominence 0.21 and the
    // spacing 0.04 beats. Only the fit tolerance clamps s.
    o.holdTolerance = highSample ? 0.04 : 0.04 + 0.06 * s;
    o.minHoldBeats = 0.1;
    o.peakProminence = highSample ? 0.05 : 0.06 + 0.3 * s;
    o.fitTolerance = highSample ? 0.004 : recordPitchTolerance (s);
    o.grid = grid;
    o.minSpacingBeats = 0.015 + 0.05 * s;
    o.landmarkWindowBeats = 0.045;
    o.noteStart = note.startBeat;
    o.noteLength = note.lengthBeats;
    o.straightThreshold = 0.3;
    return o;
}

void RecordSimplify (NoteData& note, bool highSample, int mode, double grid, double strength, double strengthExpr,
                     bool lfoCaptured)
{
    if (! note.rawTake)
        return;
    note.rawTake = false;
    if (mode != recordSimplifyMusical && mode != recordSimplifyGeometric)
        return;

    const auto pitchOptions = recordPitchSimplifyOptions (note, highSample, grid, strength);
    auto& points = note.pitchPoints;

    if (lfoCaptured)
    {
        // With captured LFOs, geometric mode leaves the pitch curve untouched; the expression
        // curves below are still reduced.
        if (mode == recordSimplifyMusical && ! note.pitchLfos.empty() && points.size() > 3)
            simplifyAroundLfos (note, pitchOptions);
    }
    else if (mode == recordSimplifyGeometric || points.size() < 4)
    {
        if (points.size() >= 3)
            points = keepDouglasPeucker (points, highSample ? 0.002 : recordPitchTolerance (strength), pitchOf);
    }
    else
    {
        // Very long curves first take a tight geometric pass, so the musical one has fewer points
        // to handle. A reduction to fewer than 2 points is discarded.
        if (points.size() > largeCurvePoints)
            if (auto reduced = keepDouglasPeucker (points, 0.002, pitchOf); reduced.size() > 1)
                points = std::move (reduced);
        points = simplifyCurveMusical (points, pitchOptions);
    }

    for (int type = 0; type < 3; ++type)
        simplifyExpressionCurve (note.expressionCurve (type), mode, strengthExpr, note.startBeat, note.lengthBeats,
                                 grid, hasExpressionLfo (note, type), highSample, 1.0, 0.0);
}

void simplifyExpressionCurve (std::vector<AutomationPoint>& curve, int mode, double e, double noteStart,
                              double noteLength, double grid, bool hasLfo, bool highSample, double k,
                              double maxSegmentBeats)
{
    if (curve.size() <= 2 || (mode != recordSimplifyMusical && mode != recordSimplifyGeometric))
        return;

    if (curve.size() > largeCurvePoints)
        if (auto reduced = keepDouglasPeucker (curve, 0.0015, valueOf); reduced.size() > 1)
            curve = std::move (reduced);

    // At e = 0.5 and k = 1 this is 0.033. Of the tolerances here, only this one depends on
    // highSample; the others follow e even then.
    const double f = (highSample ? 0.002 : 0.05 * e + 0.008) * k;
    if (mode == recordSimplifyGeometric || curve.size() < 4)
    {
        curve = keepDouglasPeucker (curve, f, valueOf);
        return;
    }

    SimplifyOptions o;
    o.holdTolerance = (0.02 + 0.03 * e) * k;
    o.minHoldBeats = 0.1;
    o.peakProminence = (0.05 + 0.18 * e) * k;
    o.fitTolerance = f;
    o.grid = grid;
    o.minSpacingBeats = 0.03;
    o.landmarkWindowBeats = 0.045;
    o.noteStart = noteStart;
    o.noteLength = noteLength;
    o.straightThreshold = (0.05 + 0.07 * e) * k;

    auto result = toAutomationPoints (simplifyCurveMusical (toPitchPoints (curve), o));

    // A curve with an LFO skips the polish and keeps the simplifier's points.
    if (! hasLfo && result.size() > 1)
    {
        ExpressionPolishOptions p;
        p.flatTolerance = (0.04 + 0.05 * e) * k;
        p.straightThreshold = (0.05 + 0.07 * e) * k;
        p.rmsTolerance = (0.03 + 0.05 * e) * k;
        p.maxTolerance = (0.06 + 0.07 * e) * k;
        p.relativeTolerance = 0.1 * k;
        p.cornerProminence = 0.18 * k;
        p.minPlateauBeats = 0.12;
        p.edgeSnap = 0.05;
        p.noteLength = noteLength;
        p.maxSegmentBeats = maxSegmentBeats;
        polishExpressionCurve (result, p);
    }

    // The result is taken only if it has at least 2 points and no more than the curve had going
    // in; otherwise the curve stays as it was before the musical pass.
    if (result.size() > 1 && result.size() <= curve.size())
        curve = std::move (result);
}
} // namespace glimmerkey::voice
