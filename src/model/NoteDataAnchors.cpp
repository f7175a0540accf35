/*
 * Keeps the LFOs and chop range of a note attached to curve points while edits move, reorder or
 * rescale those points. An anchor is an index into a point list, and a negative one leaves that
 * end free at its stored time. followLfoAnchors carries point positions into the spans, while
 * reanchorLfos and repairExpressionLfoAnchors go the other way and find indices from stored times.
 * After a list is reordered the indices must therefore be corrected before followLfoAnchors runs,
 * or spans jump to whichever point now has the old index.
 */
#include "model/NoteData.h"

#include "model/UnitInterval.h"
#include <algorithm>
#include <cmath>

namespace glimmerkey::model
{
namespace
{
    template <typename Point>
    bool isValidIndex (const std::vector<Point>& points, int index) noexcept
    {
        return index >= 0 && index < (int) points.size();
    }


    /** Maps generated-point times from an old LFO span onto a new one. */
    template <typename Point>
    void mapSpan (std::vector<Point>& points, double oldStart, double oldEnd, double newStart, double newEnd)
    {
        // The old span must not be zero, which both callers check first. Moving 0.2..0.4 to
        // 0.2..0.6 gives scale 2, so a point at 0.3 lands on 0.4.
        const double scale = (newEnd - newStart) / (oldEnd - oldStart);
        for (auto& p : points)
            p.time = scale * (p.time - oldStart) + newStart;
    }

    // Counts the unbroken run of points at time 0 and stops at the first later one, so it relies
    // on the curve being in time order.
    int leadingPins (const std::vector<AutomationPoint>& curve)
    {
        int count = 0;
        while (count < (int) curve.size() && curve[(size_t) count].time <= 1e-6)
            ++count;
        return count;
    }

    int trailingPins (const std::vector<AutomationPoint>& curve)
    {
        int count = 0;
        while (count < (int) curve.size() && curve[curve.size() - 1 - (size_t) count].time >= 0.999999)
            ++count;
        return count;
    }
} // namespace

void NoteData::followLfoAnchors()
{
    for (auto& lfo : pitchLfos)
    {
        // An end whose anchor is out of range keeps its stored time, so one end can follow its
        // point while the other stays put.
        const bool startValid = isValidIndex (pitchPoints, lfo.startAnchor);
        const bool endValid = isValidIndex (pitchPoints, lfo.endAnchor);
        const double e = startValid ? pitchPoints[(size_t) lfo.startAnchor].time : lfo.startTime;
        const double f = endValid ? pitchPoints[(size_t) lfo.endAnchor].time : lfo.endTime;

        double db = 0.0, da = 0.0;
        bool shift = false;
        // The pitch offset is a line between both ends, so it needs both anchors.
        if (startValid && endValid)
        {
            db = pitchPoints[(size_t) lfo.startAnchor].pitch - lfo.startPitch;
            da = pitchPoints[(size_t) lfo.endAnchor].pitch - lfo.endPitch;
            shift = std::abs (db) > 1e-9 || std::abs (da) > 1e-9;
        }

        if (e != lfo.startTime || f != lfo.endTime)
        {
            // A span of almost no length, old or new, can't be scaled: the generated points keep
            // their times, but the stored span still moves.
            if (lfo.endTime - lfo.startTime > 1e-9 && f - e > 1e-9)
                mapSpan (lfo.generatedPoints, lfo.startTime, lfo.endTime, e, f);
            lfo.startTime = e;
            lfo.endTime = f;
        }

        if (shift)
        {
            // The wobble rides on the straight line between the two anchor points.
            const double span = lfo.endTime - lfo.startTime;
            // Times were remapped above, so the fraction is taken on the new span. With the start
            // raised by 1 and the end by 3, a point halfway rises by 2; the clamp gives points
            // outside the span the offset of the nearer end.
            for (auto& p : lfo.generatedPoints)
                p.pitch += span > 1e-9 ? db + (da - db) * clamp01 ((p.time - lfo.startTime) / span) : db;
            lfo.startPitch += db;
            lfo.endPitch += da;
        }
    }

    // Expression LFOs follow in time only; their values stay as they are.
    for (auto& lfo : expressionLfos)
    {
        const auto& curve = expressionCurve (lfo.type);
        const double e = isValidIndex (curve, lfo.startAnchor) ? curve[(size_t) lfo.startAnchor].time : lfo.startTime;
        const double d = isValidIndex (curve, lfo.endAnchor) ? curve[(size_t) lfo.endAnchor].time : lfo.endTime;
        if (e == lfo.startTime && d == lfo.endTime)
            continue;
        if (lfo.endTime - lfo.startTime > 1e-9 && d - e > 1e-9)
            mapSpan (lfo.generatedPoints, lfo.startTime, lfo.endTime, e, d);
        lfo.startTime = e;
        lfo.endTime = d;
    }

    if (chopOn)
    {
        if (isValidIndex (pitchPoints, chop.rangeStartAnchor))
            chop.rangeStart = pitchPoints[(size_t) chop.rangeStartAnchor].time;
        if (isValidIndex (pitchPoints, chop.rangeEndAnchor))
            chop.rangeEnd = pitchPoints[(size_t) chop.rangeEndAnchor].time;
    }
}

// Returns -1 unless a point lies closer than 0.02. On equal distances the lower index wins,
// because the comparison is strict.
int NoteData::nearestPitchPoint (double x) const noexcept
{
    int best = -1;
    double bestDistance = 0.02;
    for (size_t i = 0; i < pitchPoints.size(); ++i)
    {
        const double distance = std::abs (pitchPoints[i].time - x);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = (int) i;
        }
    }
    return best;
}

void NoteData::reanchorLfos()
{
    for (auto& lfo : pitchLfos)
    {
        const int nearStart = nearestPitchPoint (lfo.startTime);
        // With no point nearby, the old index is kept if it is still in range, else the end is
        // freed.
        lfo.startAnchor = nearStart >= 0 ? nearStart : (isValidIndex (pitchPoints, lfo.startAnchor) ? lfo.startAnchor : -1);
        const int nearEnd = nearestPitchPoint (lfo.endTime);
        lfo.endAnchor = nearEnd >= 0 ? nearEnd : (isValidIndex (pitchPoints, lfo.endAnchor) ? lfo.endAnchor : -1);
    }

    if (! chopOn)
        return;

    // The range follows its point to wherever the point now sits in the list. When no point is at
    // the range's time any more, the point is gone: the range keeps its time and lets go, since the
    // old index would name some other point and move the range onto it.
    auto exactMatch = [this] (int anchor, double time) {
        // A free end stays free, even if a point happens to sit at its time.
        if (anchor < 0)
            return anchor;
        for (size_t i = 0; i < pitchPoints.size(); ++i)
            if (std::abs (pitchPoints[i].time - time) < 1e-6)
                return (int) i;
        return -1;
    };
    chop.rangeStartAnchor = exactMatch (chop.rangeStartAnchor, chop.rangeStart);
    chop.rangeEndAnchor = exactMatch (chop.rangeEndAnchor, chop.rangeEnd);
}

// Puts the run of original points at the end of the list at time 1.0, with the pitch of the last
// point before them that isn't original. If every point is original, nothing changes.
void NoteData::alignAutoEndPoints()
{
    int lastOrdinary = -1;
    for (int i = (int) pitchPoints.size() - 1; i >= 0; --i)
    {
        if (! pitchPoints[(size_t) i].original)
        {
            lastOrdinary = i;
            break;
        }
    }
    if (lastOrdinary < 0)
        return;
    for (size_t i = (size_t) lastOrdinary + 1; i < pitchPoints.size(); ++i)
    {
        pitchPoints[i].pitch = pitchPoints[(size_t) lastOrdinary].pitch;
        pitchPoints[i].time = 1.0;
    }
}

// oldToNew is indexed by old position: with {0, 2, 1}, anchor 1 becomes 2. A negative entry frees
// the anchor, and anchors beyond the table are left alone.
void NoteData::remapPitchAnchors (const std::vector<int>& oldToNew)
{
    auto remap = [&oldToNew] (int& anchor) {
        if (anchor >= 0 && anchor < (int) oldToNew.size())
            anchor = oldToNew[(size_t) anchor];
    };
    for (auto& lfo : pitchLfos)
    {
        remap (lfo.startAnchor);
        remap (lfo.endAnchor);
    }
    if (chopOn)
    {
        remap (chop.rangeStartAnchor);
        remap (chop.rangeEndAnchor);
    }
}

void NoteData::rescaleChopRange (double offset, double scale)
{
    // One anchored end is enough to leave both alone, since followLfoAnchors takes an anchored
    // end's time from its point.
    if (! chopOn || chop.rangeStartAnchor >= 0 || chop.rangeEndAnchor >= 0)
        return;
    // With offset 0.25 and scale 2, 0.5 stays 0.5, while 0.9 gives 1.3 and is clamped to 1.
    chop.rangeStart = clamp01 ((chop.rangeStart - offset) * scale);
    chop.rangeEnd = clamp01 ((chop.rangeEnd - offset) * scale);
}

void NoteData::repairExpressionLfoAnchors()
{
    for (auto& lfo : expressionLfos)
    {
        const auto& curve = expressionCurve (lfo.type);
        auto find = [&curve] (double time) {
            for (size_t i = 0; i < curve.size(); ++i)
                if (std::abs (curve[i].time - time) < 0.001)
                    return (int) i;
            return -1;
        };
        lfo.startAnchor = find (lfo.startTime);
        lfo.endAnchor = find (lfo.endTime);
        // Anchors are kept as a pair or not at all: a missing end (-1) also fails this test, as do
        // both ends finding the same point. The stored times remain.
        if (lfo.startAnchor < 0 || lfo.startAnchor >= lfo.endAnchor)
            lfo.startAnchor = lfo.endAnchor = -1;
    }
}

CurveEndPins NoteData::findCurveEndPins() const
{
    CurveEndPins pins;
    // The array order must match the kinds expressionCurve takes, here and in restoreCurveEndPins.
    int* lead[3] = { &pins.leadPressure, &pins.leadSlide, &pins.leadPan };
    int* trail[3] = { &pins.trailPressure, &pins.trailSlide, &pins.trailPan };
    for (int kind = 0; kind < 3; ++kind)
    {
        const auto& curve = expressionCurve (kind);
        if (curve.size() < 2)
            continue;
        // An LFO reaching an edge of the curve suppresses the pin count on that side only.
        bool lfoAtStart = false, lfoAtEnd = false;
        for (const auto& lfo : expressionLfos)
        {
            if (lfo.type != kind)
                continue;
            lfoAtStart = lfoAtStart || lfo.startTime <= 1e-6;
            lfoAtEnd = lfoAtEnd || lfo.endTime >= 0.999999;
        }
        if (! lfoAtStart)
            *lead[kind] = leadingPins (curve);
        if (! lfoAtEnd)
            *trail[kind] = trailingPins (curve);
    }
    return pins;
}

// Pins are counts, not indices, so they are applied by position from each end and capped at the
// curve's present size.
void NoteData::restoreCurveEndPins (const CurveEndPins& pins)
{
    const int lead[3] = { pins.leadPressure, pins.leadSlide, pins.leadPan };
    const int trail[3] = { pins.trailPressure, pins.trailSlide, pins.trailPan };
    for (int kind = 0; kind < 3; ++kind)
    {
        auto& curve = expressionCurve (kind);
        if (curve.size() < 2)
            continue;
        for (int i = 0; i < lead[kind] && i < (int) curve.size(); ++i)
            curve[(size_t) i].time = 0.0;
        // Runs after the leading pins, so where the two overlap on a short curve, time 1 wins.
        for (int i = 0; i < trail[kind] && i < (int) curve.size(); ++i)
            curve[curve.size() - 1 - (size_t) i].time = 1.0;
    }
}

} // namespace glimmerkey::model
