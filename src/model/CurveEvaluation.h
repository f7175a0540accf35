#pragma once

#include "model/BezierMath.h"
#include "model/NoteData.h"

#include <functional>
#include <cstddef>
#include <vector>

namespace glimmerkey::model
{

// Curve evaluators: pure functions of their inputs. They allocate nothing and take no lock, so
// the audio thread may call them on notes of a published snapshot.

/** Pitch offset in semitones at note time x; trailing `original` points are ignored. */
double evaluatePitchCurve (const std::vector<PitchPoint>& points, double x) noexcept;
double evaluatePitchCurve (const PitchPoint* points, size_t count, double x) noexcept;

struct PitchCurveShape;

/** Evaluates one pitch curve at rising times, as evaluatePitchCurve does (the same values), but
    steps from segment to segment instead of searching for each time: sampling a curve densely
    costs a segment's arithmetic a sample. A time below the one before starts the walk again. */
class PitchCurveWalker
{
public:
    PitchCurveWalker (const PitchPoint* points, size_t count) noexcept;
    /** For a curve whose shape is known (the search for falling times is skipped). */
    PitchCurveWalker (const std::vector<PitchPoint>& points, const PitchCurveShape& shape) noexcept;
    explicit PitchCurveWalker (const std::vector<PitchPoint>& points) noexcept : PitchCurveWalker (points.data(), points.size()) {}

    double at (double x) noexcept
    {
        // A time no earlier than the last and still inside the segment the walk is in (which
        // lies inside the curve) is that segment's value; any other takes the walk's steps.
        if (walking && x >= lastX && points[next].time > x)
        {
            lastX = x;
            return segment.at (x);
        }
        return step (x);
    }

private:
    double step (double x) noexcept;

    const PitchPoint* points;
    size_t count;
    size_t next = 1;
    double lastX = 0.0;
    bool sorted = true;
    bool walking = false;
    CurveSegment segment;      ///< the segment ending at point segmentEnd, made when the walk entered it
    size_t segmentEnd = 0;
};

/** Expression value at x, clamped to 0..1; 0.5 for an empty curve. */
double evaluateExpressionCurve (const std::vector<AutomationPoint>& points, double x) noexcept;
/** The index of the first of `points` (sorted by time) later than x: the segment the value at x is
    taken from ends there (the count when none is later). */
size_t firstPointAfter (const std::vector<AutomationPoint>& points, double x) noexcept;

/** Envelope value at x (not clamped); 0 for an empty list. */
double evaluateLfoEnvelope (const std::vector<PitchPoint>& points, double x) noexcept;
double evaluateLfoEnvelope (const std::vector<AutomationPoint>& points, double x) noexcept;

/** Value at x with straight segments, handles ignored. */
double linearCurveValue (const std::vector<AutomationPoint>& points, double x) noexcept;
double linearCurveValue (const std::vector<PitchPoint>& points, double x) noexcept;

/** A function of note time giving the expression curve's value mapped to -6..+6 semitones.
    It keeps its own copy of the points (message thread only). */
std::function<double (double)> expressionBaseLine (const std::vector<AutomationPoint>& points);

/** What the linearity check needs to know of a whole pitch curve, found once for a note that
    is checked stretch by stretch (a chop's slices): whether its times rise, and where its first
    bent outgoing and last bent incoming handles are. */
struct PitchCurveShape
{
    explicit PitchCurveShape (const std::vector<PitchPoint>& points) noexcept;

    bool sorted = true;
    size_t firstBentOut = 0;     ///< index of the first point with a vertical out-handle, else size
    size_t endOfBentIn = 0;      ///< one past the last point with a vertical in-handle, else 0
};

/** Whether the pitch curve between note times a and b may be replaced by a straight line. */
bool isPitchCurveLinear (const std::vector<PitchPoint>& points, const std::vector<PitchLfo>& pitchLfos,
                         double a, double b, double tolerance) noexcept;
/** The same, also giving the curve's values at a and b (0 for no points) when it is linear. */
bool isPitchCurveLinear (const std::vector<PitchPoint>& points, const std::vector<PitchLfo>& pitchLfos,
                         double a, double b, double tolerance, double& valueAtA, double& valueAtB) noexcept;

/** The same for a curve whose shape is known: only the points between a and b are visited. */
bool isPitchCurveLinear (const std::vector<PitchPoint>& points, const PitchCurveShape& shape,
                         const std::vector<PitchLfo>& pitchLfos, double a, double b, double tolerance,
                         double& valueAtA, double& valueAtB) noexcept;

/** The shape's linearity check for stretch after stretch of one curve (a chop's parts, in the
    order they play): the same answers and values, but the curve's values at the ends are walked
    to and the points between found from where the last stretch left them, not searched for. A
    stretch that starts or ends before the last one is searched for. The curve and its shape
    must outlive the check. */
class LinearStretches
{
public:
    LinearStretches (const std::vector<PitchPoint>& points, const PitchCurveShape& shape) noexcept;

    /** isPitchCurveLinear (points, shape, pitchLfos, a, b, tolerance, valueAtA, valueAtB). */
    bool isLinear (const std::vector<PitchLfo>& pitchLfos, double a, double b, double tolerance, double& valueAtA,
                   double& valueAtB) noexcept;

private:
    const std::vector<PitchPoint>& points;
    const PitchCurveShape& shape;
    PitchCurveWalker walk;
    size_t between = 0, after = 0; ///< the first point past a, and the first at or past b, last time
    double lastA, lastB;
};

/** The part of a curve between note times a and b, re-normalised to 0..1 (straight segments). */
std::vector<AutomationPoint> extractSubCurve (const std::vector<AutomationPoint>& points, double a, double b);
/** The same into `result`, whose storage is reused. */
void extractSubCurve (const std::vector<AutomationPoint>& points, double a, double b, std::vector<AutomationPoint>& result);

/** Number of samples used to integrate an LFO speed envelope: 256 for a flat speed of 1, else 2048. */
int lfoDensitySampleCount (const std::vector<PitchPoint>& envelope) noexcept;

struct LfoSpeedIntegral
{
    double baseCycles = 0.0;
    double phaseOffset = 0.0;
    double effectiveCycles = 0.0;
    double meanSpeed = 0.0;
};

/** Cycle counts of an LFO under its speed envelope for a sync mode (0 free, 1 aligned, 2 fitted). */
LfoSpeedIntegral lfoSpeedIntegral (double cycles, int syncMode, const std::vector<PitchPoint>& envelope) noexcept;

/** Segment evaluation shared by every curve: value between two points at x. */
double evaluateCurveSegment (double t0, double y0, double outX, double outY,
                             double t1, double y1, double inX, double inY, double x) noexcept;

} // namespace glimmerkey::model
