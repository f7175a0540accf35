/*
 * Turns a freehand stroke into notes with pitch curves. splitBrushStroke cuts the stroke where it
 * turns back in time, and brushNotesFromRuns makes a note from each run of two or more samples.
 * For each note, brushPitchCurve picks the points worth keeping and fits a cubic Bezier to each
 * span between them, adding points where the fit is still too far off. Curve times run from 0 to 1
 * across the note and pitches are semitones from its note number. No state is kept between calls.
 */
#include "pianoroll/brush/BrushStrokeFit.h"

#include "model/CurveEvaluation.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace glimmerkey::pianoroll
{
namespace
{
// Takes the lowest and highest beat rather than the first and last sample, so a run counts the
// same whichever way it was drawn.
double beatRangeOf (const std::vector<BrushSample>& run) noexcept
{
    if (run.empty())
        return 0.0;
    double lo = run.front().beat, hi = lo;
    for (const auto& s : run)
    {
        lo = std::min (lo, s.beat);
        hi = std::max (hi, s.beat);
    }
    return hi - lo;
}

/** The distance of `q` from the chord a..b (its plain distance from a when the chord has no
    length), in the mixed units of note time and semitones. */
double chordDistance (const BrushPoint& a, const BrushPoint& b, const BrushPoint& q) noexcept
{
    const double dx = b.t - a.t, dy = b.p - a.p;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared < 1.0e-12)
        return std::hypot (q.t - a.t, q.p - a.p);
    // Limiting u to 0..1 measures to the chord itself, not to the endless line through it: a point
    // beyond an end is measured to that end.
    const double u = juce::jlimit (0.0, 1.0, ((q.t - a.t) * dx + (q.p - a.p) * dy) / lengthSquared);
    return std::hypot (q.t - (a.t + u * dx), q.p - (a.p + u * dy));
}

/** Whether two handles leave their point along one line in opposite directions (a smooth point). */
bool handlesBroken (double inX, double inY, double outX, double outY) noexcept
{
    const double inLength = std::hypot (inX, inY), outLength = std::hypot (outX, outY);
    // A handle with practically no length has no direction, so such a point is not called broken.
    if (! (inLength > 1.0e-9 && outLength > 1.0e-9))
        return false;
    const double dot = inX * outX + inY * outY;
    const double cross = inX * outY - inY * outX;
    // True when the handles do not oppose each other, or when they stray from one line. The cross
    // product over both lengths is the sine of the angle, so 0.05 allows about 3 degrees.
    return dot >= 0.0 || std::abs (cross) > 0.05 * inLength * outLength;
}
} // namespace

// Follows the stroke's direction in beats and starts a new run once it has moved back from its
// furthest point by more than the threshold; smaller wobbles stay within the run. With a threshold
// of 0.1, the beats 0, 0.5, 1, 0.95, 0.8 split at 1: 0.95 is only 0.05 back, but 0.8 is 0.2 back.
// The runs are 0, 0.5, 1 and 1, 0.95, 0.8.
std::vector<std::vector<BrushSample>> splitBrushStroke (const std::vector<BrushSample>& samples, double threshold)
{
    if (samples.size() < 2)
        return { samples };

    std::vector<std::vector<BrushSample>> runs;
    std::vector<BrushSample> run { samples.front() };
    int direction = 0;
    size_t extreme = 0; // index into `run`
    for (size_t i = 1; i < samples.size(); ++i)
    {
        const auto& s = samples[i];
        run.push_back (s);
        const double x = s.beat;
        // No direction is set until the stroke has moved more than the threshold from its start,
        // so jitter at the press cannot choose it.
        if (direction == 0)
        {
            if (std::abs (x - run.front().beat) > threshold)
            {
                direction = x > run.front().beat ? 1 : -1;
                extreme = run.size() - 1;
            }
            continue;
        }
        const double extremeBeat = run[extreme].beat;
        if (direction > 0 ? x > extremeBeat : x < extremeBeat)
        {
            extreme = run.size() - 1;
            continue;
        }
        if (std::abs (extremeBeat - x) <= threshold)
            continue;
        // The stroke turned back: the run ends at its extreme, which also starts the next run.
        std::vector<BrushSample> next (run.begin() + (std::ptrdiff_t) extreme, run.end());
        // The next run was copied out before this, because the cut drops the samples after the
        // extreme.
        run.resize (extreme + 1);
        runs.push_back (std::move (run));
        run = std::move (next);
        direction = -direction;
        // The tail already holds samples in the new direction, so its furthest one is searched
        // for; index 0 is only the turning point.
        extreme = 0;
        if (run.size() >= 2)
            for (size_t k = 1; k < run.size(); ++k)
                if (direction > 0 ? run[k].beat > run[extreme].beat : run[k].beat < run[extreme].beat)
                    extreme = k;
    }
    runs.push_back (std::move (run));

    // A stroke that never turned back is returned whatever its length; the filter below applies
    // only to several runs.
    if (runs.size() == 1)
        return runs;
    std::vector<std::vector<BrushSample>> kept;
    for (size_t i = 0; i < runs.size(); ++i)
    {
        const bool end = i == 0 || i + 1 == runs.size();
        // The first and last runs must be 2.5 times as long as inner ones, which drops small hooks
        // at the press and the release. With a threshold of 0.1, a run of 0.2 beats is dropped at
        // an end but kept in the middle.
        if (beatRangeOf (runs[i]) >= (end ? 2.5 * threshold : threshold))
            kept.push_back (std::move (runs[i]));
    }
    // Nothing was moved out of runs if kept is empty, so the first run is still whole and the
    // result always holds a run.
    if (kept.empty())
        kept.push_back (std::move (runs.front()));
    return kept;
}

// The Douglas-Peucker method: the point furthest from the chord is kept if it lies beyond the
// tolerance, and both halves are then looked at in the same way. The end points themselves are not
// marked here, so the caller has to do it.
void markBrushKeepPoints (const std::vector<BrushPoint>& points, int first, int last, double tolerance,
                          std::vector<char>& keep)
{
    if (keep.size() < points.size())
        keep.resize (points.size(), 0);
    // The ranges still to look at, as an explicit stack: the recursion of the classic form, with
    // the left part taken before the right one.
    std::vector<std::pair<int, int>> ranges;
    ranges.emplace_back (first, last);
    while (! ranges.empty())
    {
        auto [a, b] = ranges.back();
        ranges.pop_back();
        if (a < 0 || b >= (int) points.size() || b - a < 2)
            continue;
        int worst = -1;
        double worstDistance = -1.0;
        for (int i = a + 1; i < b; ++i)
        {
            const double d = chordDistance (points[(size_t) a], points[(size_t) b], points[(size_t) i]);
            if (d > worstDistance)
            {
                worstDistance = d;
                worst = i;
            }
        }
        // NaN distances never become the worst, so worst can still be -1 here; with a tolerance of
        // 0 or more the range then ends before the index is used.
        if (! (worstDistance > tolerance))
            continue;
        keep[(size_t) worst] = 1;
        // The right part is pushed first so that the left one is popped first.
        ranges.emplace_back (worst, b);
        ranges.emplace_back (a, worst);
    }
}

// Measures a span's curve only in pitch, at the time of each inner sample, and remembers the
// sample that misses most. Neighbouring points have nothing between them, so their error is 0 and
// worst stays -1.
BrushSpanFit measureBrushSpanError (const std::vector<BrushPoint>& points, int a, int b, double outX, double outY,
                                    double inX, double inY)
{
    BrushSpanFit fit { outX, outY, inX, inY, 0.0, -1 };
    if (b - a <= 1)
        return fit;
    model::PitchPoint curve[2];
    curve[0].time = points[(size_t) a].t;
    curve[0].pitch = points[(size_t) a].p;
    curve[0].handleOutX = outX;
    curve[0].handleOutY = outY;
    curve[1].time = points[(size_t) b].t;
    curve[1].pitch = points[(size_t) b].p;
    curve[1].handleInX = inX;
    curve[1].handleInY = inY;
    for (int i = a + 1; i < b; ++i)
    {
        const auto& q = points[(size_t) i];
        const double error = std::abs (model::evaluatePitchCurve (curve, 2, q.t) - q.p);
        // The first inner sample is taken even with an error of 0, so worst is a valid index
        // whenever there is one.
        if (fit.worst < 0 || error > fit.error)
        {
            fit.worst = i;
            fit.error = error;
        }
    }
    return fit;
}

// Fits the two handles by least squares with the end points fixed, using the time fraction as the
// curve parameter. The straight version is the yardstick: it is returned at once if it misses by
// no more than half the threshold, and again whenever the fitted curve is no better.
BrushSpanFit fitBrushSpan (const std::vector<BrushPoint>& points, double threshold, int a, int b)
{
    const auto straight = measureBrushSpanError (points, a, b, 0.0, 0.0, 0.0, 0.0);
    const auto& pa = points[(size_t) a];
    const auto& pb = points[(size_t) b];
    const double span = pb.t - pa.t;
    if (b - a <= 1 || span < 1.0e-9 || straight.error <= 0.5 * threshold)
        return straight;

    double b11 = 0.0, b22 = 0.0, b12 = 0.0, x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    double lo = std::min (pa.p, pb.p), hi = std::max (pa.p, pb.p);
    for (int i = a; i <= b; ++i)
    {
        const auto& q = points[(size_t) i];
        lo = std::min (lo, q.p);
        hi = std::max (hi, q.p);
        const double u = (q.t - pa.t) / span, v = 1.0 - u;
        const double B1 = 3.0 * u * v * v, B2 = 3.0 * u * u * v;
        // What remains of the sample once the fixed end points' share of the Bezier is taken away;
        // the two control points have to explain this rest.
        const double rx = q.t - (u * u * u * pb.t + v * v * v * pa.t);
        const double ry = q.p - (u * u * u * pb.p + v * v * v * pa.p);
        b11 += B1 * B1;
        b22 += B2 * B2;
        b12 += B1 * B2;
        x1 += rx * B1;
        x2 += rx * B2;
        y1 += ry * B1;
        y2 += ry * B2;
    }
    // The determinant of the two equations. With a single inner sample it is zero apart from
    // rounding, since one sample cannot fix two control points, and the span stays straight.
    const double D = b22 * b11 - b12 * b12;
    if (std::abs (D) < 1.0e-12)
        return straight;

    const double c1x = (x1 * b22 - x2 * b12) / D, c1y = (y1 * b22 - y2 * b12) / D;
    const double c2x = (x2 * b11 - x1 * b12) / D, c2y = (y2 * b11 - y1 * b12) / D;
    // Control points become offsets from their end points. The out handle may only point forwards
    // and the in handle backwards, neither by more than the span.
    double outX = juce::jlimit (0.0, span, c1x - pa.t), outY = c1y - pa.p;
    double inX = juce::jlimit (-span, 0.0, c2x - pb.t), inY = c2y - pb.p;
    // Handles that overlap in time could make the curve run backwards, so both shrink by one
    // factor. With a span of 0.4 and handles of 0.3 and -0.3, the scale is 2/3 and they become 0.2
    // and -0.2.
    if (outX - inX > span)
    {
        const double scale = span / (outX - inX);
        outX *= scale;
        inX *= scale;
    }
    // The control points stay within the pitches drawn in this span, so the curve cannot overshoot
    // them.
    outY = juce::jlimit (lo - pa.p, hi - pa.p, outY);
    inY = juce::jlimit (lo - pb.p, hi - pb.p, inY);
    if (! (std::isfinite (outX) && std::isfinite (outY) && std::isfinite (inX) && std::isfinite (inY)))
        return straight;
    const auto curved = measureBrushSpanError (points, a, b, outX, outY, inX, inY);
    return curved.error < straight.error ? curved : straight;
}

std::vector<model::PitchPoint> brushPitchCurve (const std::vector<BrushPoint>& points, double simplify)
{
    const int n = (int) points.size();
    if (n < 2)
        return {};
    std::vector<char> keep ((size_t) n, 0);
    keep.front() = keep.back() = 1;
    markBrushKeepPoints (points, 0, n - 1, simplify, keep);
    std::vector<int> kept;
    for (int i = 0; i < n; ++i)
        if (keep[(size_t) i] != 0)
            kept.push_back (i);

    // Refine: where a fitted span still misses by more than the threshold, its worst point is kept.
    const double threshold = 0.4 * simplify;
    std::vector<BrushSpanFit> fits;
    // Each round adds at most one point per span, and eight rounds bound the work. A round that
    // adds none leaves fits matching kept.
    for (int round = 0; round < 8; ++round)
    {
        fits.clear();
        std::vector<int> refined { kept.front() };
        bool inserted = false;
        for (size_t k = 0; k + 1 < kept.size(); ++k)
        {
            const int a = kept[k], b = kept[k + 1];
            const auto fit = fitBrushSpan (points, threshold, a, b);
            fits.push_back (fit);
            // The worst point must lie strictly inside the span, which keeps the indices rising
            // without duplicates.
            if (fit.error > threshold && a < fit.worst && fit.worst < b)
            {
                refined.push_back (fit.worst);
                inserted = true;
            }
            refined.push_back (b);
        }
        if (! inserted)
            break;
        kept = std::move (refined);
    }
    // If the last round still added points, fits describes the older, shorter list and has to be
    // computed again before the handles are read from it.
    if (fits.size() + 1 != kept.size())
    {
        fits.clear();
        for (size_t k = 0; k + 1 < kept.size(); ++k)
            fits.push_back (fitBrushSpan (points, threshold, kept[k], kept[k + 1]));
    }

    std::vector<model::PitchPoint> curve;
    curve.reserve (kept.size());
    for (size_t k = 0; k < kept.size(); ++k)
    {
        const auto& q = points[(size_t) kept[k]];
        model::PitchPoint p;
        p.time = juce::jlimit (0.0, 1.0, q.t);
        p.pitch = q.p;
        if (k > 0)
        {
            // Span k - 1 ends at this point and span k starts here, so the handles come from two
            // different fits.
            p.handleInX = fits[k - 1].inX;
            p.handleInY = fits[k - 1].inY;
        }
        if (k + 1 < kept.size())
        {
            p.handleOutX = fits[k].outX;
            p.handleOutY = fits[k].outY;
        }
        p.broken = handlesBroken (p.handleInX, p.handleInY, p.handleOutX, p.handleOutY);
        curve.push_back (p);
    }
    // Sets the ends exactly, because a snapped start or a minimum length can leave the samples
    // short of 0 or 1.
    curve.front().time = 0.0;
    curve.back().time = 1.0;
    return curve;
}

std::vector<BrushNote> brushNotesFromRuns (const std::vector<std::vector<BrushSample>>& runs, double simplify,
                                           double snappedFirstStart)
{
    std::vector<BrushNote> notes;
    // A single run gives a note of at least a quarter beat; notes from a stroke that was split may
    // be as short as 1/64.
    const double minLength = runs.size() == 1 ? 0.25 : 1.0 / 64.0;
    bool first = true;
    for (const auto& source : runs)
    {
        if (source.size() < 2)
            continue;
        auto run = source;
        double lo = run.front().beat, hi = lo, sum = 0.0;
        for (const auto& s : run)
        {
            lo = std::min (lo, s.beat);
            hi = std::max (hi, s.beat);
            sum += s.pitch;
        }
        // A value that is not finite means no snapping. Only the first run with enough samples is
        // snapped; skipped runs do not use it up.
        double start = first && std::isfinite (snappedFirstStart) ? snappedFirstStart : lo;
        first = false;
        start = std::max (start, 0.0);
        BrushNote note;
        note.noteNumber = (int) juce::jlimit (0.0, 127.0, std::round (sum / (double) run.size()));
        // A run drawn to the left has falling beats and small wobbles go both ways, while the fit
        // needs rising times. The stable sort keeps samples on the same beat in the order they
        // were drawn.
        std::stable_sort (run.begin(), run.end(), [] (const BrushSample& a, const BrushSample& b) { return a.beat < b.beat; });
        note.startBeat = start;
        note.lengthBeats = std::max (hi - lo, minLength);
        std::vector<BrushPoint> points;
        const size_t count = std::min (run.size(), maxBrushFitPoints);
        points.reserve (count);
        for (size_t k = 0; k < count; ++k)
        {
            // Long runs are thinned evenly with both ends kept: 9 samples reduced to 5 take the
            // indices 0, 2, 4, 6, 8.
            const auto& s = run[count == run.size() ? k : k * (run.size() - 1) / (count - 1)];
            // With a start of 4 and a length of 2, beat 5 becomes 0.5, and pitch 60.3 on note 60
            // becomes 0.3. The limit catches samples that a snapped start leaves outside the note.
            points.push_back ({ juce::jlimit (0.0, 1.0, (s.beat - start) / note.lengthBeats), s.pitch - note.noteNumber });
        }
        note.points = brushPitchCurve (points, simplify);
        notes.push_back (std::move (note));
    }
    return notes;
}
} // namespace glimmerkey::pianoroll
