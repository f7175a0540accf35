/*
 * Reduces a note's pitch curve to fewer points while holding on to the points its LFOs and chop
 * range refer to. simplifyPitchCurve saves those anchors first, then thins the curve either by
 * plain Douglas-Peucker or through musicalPass, which samples curved segments, simplifies them and
 * may fit handles again. Afterwards it rounds pitches, puts missing anchors back, restores the end
 * times and trims the handles. The order matters, because each later step repairs what an earlier
 * one may have moved. The note itself is not changed; the new points are returned.
 */
#include "engines/PitchCurveSimplification.h"

#include "model/CurveEvaluation.h"
#include "voice/takes/DouglasPeucker.h"
#include "voice/takes/MusicalCurveSimplifier.h"
#include "voice/takes/TakePolish.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::engines
{
using model::NoteData;
using model::PitchPoint;

namespace
{
double pitchOf (const PitchPoint& p) { return p.pitch; }

void clearHandles (PitchPoint& p)
{
    p.handleInX = p.handleInY = p.handleOutX = p.handleOutY = 0.0;
}

bool segmentCurved (const PitchPoint& a, const PitchPoint& b)
{
    // Only the two handles that face into the segment count; the outer ones belong to the
    // neighbouring segments.
    return a.handleOutX != 0.0 || a.handleOutY != 0.0 || b.handleInX != 0.0 || b.handleInY != 0.0;
}

std::vector<PitchPoint> collectAnchors (const NoteData& note)
{
    const auto& pts = note.pitchPoints;
    const int n = (int) pts.size();
    std::vector<PitchPoint> anchors;
    // A valid index wins. Otherwise the first point within 1e-9 of the stored time is taken, and
    // if there is none the anchor is left out. The indexes refer to the input points, so this has
    // to run before any thinning. Copies of the same point may be collected twice; the caller
    // drops repeats when it puts anchors back.
    const auto add = [&] (int index, double time) {
        if (index >= 0 && index < n)
        {
            anchors.push_back (pts[(size_t) index]);
            return;
        }
        for (const auto& p : pts)
            if (std::abs (p.time - time) <= 1e-9)
            {
                anchors.push_back (p);
                return;
            }
    };
    for (const auto& lfo : note.pitchLfos)
    {
        add (lfo.startAnchor, lfo.startTime);
        add (lfo.endAnchor, lfo.endTime);
    }
    if (note.chopOn)
    {
        add (note.chop.rangeStartAnchor, note.chop.rangeStart);
        add (note.chop.rangeEndAnchor, note.chop.rangeEnd);
    }
    return anchors;
}

/** The note's points with every curved segment replaced by samples of the curve (about 2000 in all). */
std::vector<PitchPoint> densify (const std::vector<PitchPoint>& pts)
{
    const int n = (int) pts.size();
    // Leaves the closing run of points flagged original out of the sampling: they are copied with
    // their handles cleared, but no samples are added between them.
    int m = n;
    while (m > 1 && pts[(size_t) m - 1].original)
        --m;

    double curvedTime = 0.0;
    for (int j = 0; j + 1 < m; ++j)
    {
        const double d = pts[(size_t) j + 1].time - pts[(size_t) j].time;
        if (d > 1e-9 && segmentCurved (pts[(size_t) j], pts[(size_t) j + 1]))
            curvedTime += d;
    }
    if (m < 2 || ! (curvedTime > 0.0))
        return pts;

    std::vector<PitchPoint> dense;
    dense.reserve ((size_t) (9 * n + 2000));
    for (int k = 0; k < n; ++k)
    {
        auto p = pts[(size_t) k];
        clearHandles (p);
        p.broken = false;
        dense.push_back (p);

        if (k + 1 >= m)
            continue;
        const double d = pts[(size_t) k + 1].time - pts[(size_t) k].time;
        if (! (d > 1e-9) || ! segmentCurved (pts[(size_t) k], pts[(size_t) k + 1]))
            continue;
        // Samples are shared out by duration. A segment lasting 0.25 out of 0.5 of curved time is
        // cut into 1000 pieces, which adds 999 points. The lower limit of 8 lets a very short
        // segment keep some of its bend.
        const int c = std::clamp ((int) std::ceil (d * 2000.0 / curvedTime), 8, 2000);
        for (int l = 1; l < c; ++l)
        {
            const double t = pts[(size_t) k].time + l * d / c;
            // Evaluates the untouched input, since the copies in dense have already lost their
            // handles.
            dense.push_back ({ t, model::evaluatePitchCurve (pts, t), 0, 0, 0, 0, false, false });
        }
    }
    return dense;
}

voice::SimplifyOptions musicalOptions (const NoteData& note, const PitchSimplifySettings& s, double lineTolerance)
{
    // Tolerances widen with strength: at 0.5 holdTolerance is 0.07, peakProminence 0.21 and
    // minSpacingBeats 0.04. The note's start and length go along so that point times, which are
    // fractions of the note, can be related to beats.
    voice::SimplifyOptions o;
    o.holdTolerance = 0.04 + 0.06 * s.strength;
    o.minHoldBeats = 0.1;
    o.peakProminence = 0.06 + 0.3 * s.strength;
    o.fitTolerance = lineTolerance;
    o.grid = s.timeGridBeats;
    o.minSpacingBeats = 0.015 + 0.05 * s.strength;
    o.landmarkWindowBeats = 0.045;
    o.noteStart = note.startBeat;
    o.noteLength = note.lengthBeats;
    o.straightThreshold = 0.3;
    return o;
}

voice::TakePolishParams curveFitParams (const PitchSimplifySettings& settings)
{
    const double s = settings.strength;
    voice::TakePolishParams p;
    // Level snapping is on only when a quantize step is set for levels alone. simplifyPitchCurve
    // skips its own rounding in that same case, so the two never both apply.
    const bool snapLevels = settings.quantizeStep > 0.0 && settings.levelsOnly;
    p.levelSnapWindow = snapLevels ? 0.5 : 0.0;
    p.levelStep = snapLevels ? settings.quantizeStep : 1.0;
    p.rmsTolerance = 0.08 + 0.24 * s;
    p.relativeTolerance = 0.03 + 0.06 * s;
    p.straightThreshold = 0.3;
    // Unlike the tolerances, this falls as strength grows: 1.25 at strength 0 and 0.35 at strength
    // 1.
    p.peakProminence = 0.35 + 0.9 * (1.0 - s);
    p.flatStep = 0.02;
    p.flatTolerance = 0.06 + 0.08 * s;
    p.maxTolerance = 0.12 + 0.32 * s;
    p.maxPlateauBeats = 0.3;
    p.minApproachBeats = 0.03;
    p.maxTimeShiftBeats = settings.reachBeats;
    return p;
}

std::vector<PitchPoint> musicalPass (const NoteData& note, const PitchSimplifySettings& s, double lineTolerance)
{
    auto working = densify (note.pitchPoints);
    // A very dense list is thinned at a fine tolerance before the main pass. The thinned list is
    // used only if at least two points are left.
    if (working.size() > 4000)
        if (auto reduced = voice::keepDouglasPeucker (working, 0.002, pitchOf); reduced.size() >= 2)
            working = std::move (reduced);

    auto result = voice::simplifyCurveMusical (working, musicalOptions (note, s, lineTolerance));

    if (s.curveFit && result.size() >= 3)
    {
        // The polish step works on a whole note in place, so it gets a copy that carries the
        // simplified points.
        auto copy = note;
        copy.pitchPoints = result;
        voice::TakePolish (copy, s.timeGridBeats, curveFitParams (s));
        if (copy.pitchPoints.size() >= 2)
            return copy.pitchPoints;
        // An emptied curve becomes a flat line at pitch 0 between the note's first and last point
        // times. If a single point is left, the result from before the polish is returned instead.
        if (copy.pitchPoints.empty())
        {
            auto first = note.pitchPoints.front();
            auto last = note.pitchPoints.back();
            for (auto* p : { &first, &last })
            {
                p->pitch = 0.0;
                clearHandles (*p);
            }
            return { first, last };
        }
        return result;
    }

    for (auto& p : result)
    {
        clearHandles (p);
        p.broken = false;
    }
    const double length = note.lengthBeats, grid = s.timeGridBeats;
    if (s.reachBeats > 0.0 && length > 1e-6 && grid > 0.0 && result.size() > 2)
    {
        for (size_t k = 1; k + 1 < result.size(); ++k)
        {
            // Snapping happens in beats and is converted back. For a note at beat 1 lasting 2
            // beats, time 0.3 is beat 1.6; on a grid of 0.25 it goes to 1.5, which is time 0.25,
            // if reachBeats is 0.12. The first and last points are left alone.
            const double b = result[k].time * length + note.startBeat;
            const double g = std::round (b / grid) * grid;
            if (std::abs (g - b) > s.reachBeats)
                continue;
            const double t = std::clamp ((g - note.startBeat) / length, 0.0, 1.0);
            // A point moves only if it stays clear of both neighbours, the left one possibly
            // already snapped, so the points keep their order.
            if (t > result[k - 1].time + 1e-4 && t < result[k + 1].time - 1e-4)
                result[k].time = t;
        }
    }
    return result;
}

void limitHandles (std::vector<PitchPoint>& r)
{
    for (size_t i = 0; i + 1 < r.size(); ++i)
    {
        auto& a = r[i];
        auto& b = r[i + 1];
        const double d = b.time - a.time;
        if (d > 1e-9)
        {
            a.handleOutX = std::max (a.handleOutX, 0.0);
            b.handleInX = std::min (b.handleInX, 0.0);
            // Facing handles may together span at most the segment, so that they do not overlap in
            // time. With 0.3 and -0.3 on a segment of 0.4 both shrink by 2/3 to 0.2. Y shrinks
            // along with X to keep each handle's direction.
            const double reach = a.handleOutX - b.handleInX;
            if (reach > d)
            {
                const double scale = d / reach;
                a.handleOutX *= scale;
                a.handleOutY *= scale;
                b.handleInX *= scale;
                b.handleInY *= scale;
            }
        }
        else
        {
            a.handleOutX = a.handleOutY = 0.0;
            b.handleInX = b.handleInY = 0.0;
        }
    }
}
} // namespace

std::vector<PitchPoint> simplifyPitchCurve (const NoteData& note, const PitchSimplifySettings& s,
                                            PitchSimplifyReport* report)
{
    const auto& input = note.pitchPoints;
    const int n = (int) input.size();
    if (report != nullptr)
        report->pointsBefore = report->pointsAfter = n;
    if (n < 3)
        return input;

    const auto anchors = collectAnchors (note);
    // Grows tenfold over the strength range: 0.008 at 0, about 0.025 at 0.5 and 0.08 at 1.
    const double lineTolerance = 0.008 * std::pow (10.0, std::clamp (s.strength, 0.0, 1.0));

    std::vector<PitchPoint> result;
    if (s.mode != 0)
    {
        for (auto p : voice::keepDouglasPeucker (input, lineTolerance, pitchOf))
        {
            clearHandles (p);
            p.broken = false;
            result.push_back (p);
        }
    }
    else
    {
        result = musicalPass (note, s, lineTolerance);
    }

    // Runs before the anchors return, so a reinserted anchor keeps its exact pitch. With a step of
    // 0.5, pitch 3.3 becomes 3.5.
    if (s.quantizeStep > 0.0 && ! s.levelsOnly)
        for (auto& p : result)
            p.pitch = std::round (p.pitch / s.quantizeStep) * s.quantizeStep;

    std::vector<double> insertedTimes;
    for (auto anchor : anchors)
    {
        const bool present = std::any_of (result.begin(), result.end(),
                                          [&anchor] (const PitchPoint& p) { return std::abs (p.time - anchor.time) <= 1e-6; });
        if (present)
            continue;
        clearHandles (anchor);
        result.push_back (anchor);
        insertedTimes.push_back (anchor.time);
    }

    std::stable_sort (result.begin(), result.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.time < b.time; });

    for (const double a : insertedTimes)
    {
        // The exact comparison works because the time was copied from the anchor and sorting does
        // not alter it.
        const auto it = std::find_if (result.begin(), result.end(), [a] (const PitchPoint& p) { return p.time == a; });
        const auto i = (size_t) (it - result.begin());
        if (it == result.end() || i == 0 || i + 1 >= result.size())
            continue;
        const double D = result[i + 1].time - result[i - 1].time;
        if (! (D > 1e-9))
            continue;
        // The new anchor splits a segment, so the handles reaching into it shrink to their share.
        // In a gap of 0.4 with the anchor 0.1 after its left neighbour, the left handle keeps 0.25
        // and the right one 0.75.
        const double left = (a - result[i - 1].time) / D, right = (result[i + 1].time - a) / D;
        result[i - 1].handleOutX *= left;
        result[i - 1].handleOutY *= left;
        result[i + 1].handleInX *= right;
        result[i + 1].handleInY *= right;
    }

    if (! result.empty())
    {
        // Thinning may have shifted the ends, so they go back to the input's range. This changes
        // segment lengths, and limitHandles therefore has to come after it.
        result.front().time = input.front().time;
        result.back().time = input.back().time;
    }
    limitHandles (result);

    if (report != nullptr)
    {
        report->pointsAfter = (int) result.size();
        double worst = 0.0, sumSquares = 0.0;
        // Compares both curves at 513 evenly spaced times, ends included. Pitch is in semitones,
        // so a difference of 0.05 is reported as 5 cents.
        for (int i = 0; i <= 512; ++i)
        {
            const double u = i / 512.0;
            const double e = std::abs (model::evaluatePitchCurve (input, u)
                                       - (result.empty() ? 0.0 : model::evaluatePitchCurve (result, u)));
            worst = std::max (worst, e);
            sumSquares += e * e;
        }
        report->maxErrorCents = 100.0 * worst;
        report->rmsErrorCents = 100.0 * std::sqrt (sumSquares / 513.0);
    }
    return result;
}
} // namespace glimmerkey::engines
