/*
 * Builds the small curves and notes that the take tests share. Note time runs from 0 to 1 across
 * the note whatever its length in beats, and rawNote wraps a finished point list into a note the
 * take stages will accept.
 */
#pragma once

#include "model/CurveEvaluation.h"
#include "model/NoteData.h"

#include <cmath>
#include <functional>
#include <vector>

namespace glimmerkey::testing
{
using model::AutomationPoint;
using model::NoteData;
using model::PitchPoint;

inline PitchPoint pp (double t, double v, double inX = 0, double inY = 0, double outX = 0, double outY = 0)
{
    return { t, v, inX, inY, outX, outY, false, false };
}

inline AutomationPoint ap (double t, double v) { return { t, v, 0, 0, 0, 0, false }; }

/** `count` evenly spaced samples of f over note time 0..1. */
inline std::vector<PitchPoint> sampled (int count, const std::function<double (double)>& f)
{
    std::vector<PitchPoint> points;
    for (int i = 0; i < count; ++i)
    {
        // Dividing by count - 1 puts samples on both 0 and 1, so count must be at least 2. A count
        // of 5 gives 0, 0.25, 0.5, 0.75 and 1.
        const double t = (double) i / (count - 1);
        points.push_back (pp (t, f (t)));
    }
    return points;
}

inline std::vector<AutomationPoint> sampledExpression (int count, const std::function<double (double)>& f)
{
    std::vector<AutomationPoint> points;
    for (const auto& p : sampled (count, f))
        points.push_back (ap (p.time, p.pitch));
    return points;
}

/** Largest gap between two pitch curves, sampled at `samples` + 1 times over 0..1. */
inline double largestDifference (const std::vector<PitchPoint>& a, const std::function<double (double)>& reference,
                                 int samples = 1000)
{
    double worst = 0.0;
    for (int i = 0; i <= samples; ++i)
    {
        const double x = (double) i / samples;
        worst = std::max (worst, std::abs (model::evaluatePitchCurve (a, x) - reference (x)));
    }
    return worst;
}

// Sets rawTake because RecordSimplify and processTake pass over a note without it.
inline NoteData rawNote (std::vector<PitchPoint> pitch, double lengthBeats = 4.0, double startBeat = 0.0)
{
    NoteData note;
    note.startBeat = startBeat;
    note.lengthBeats = lengthBeats;
    note.pitchPoints = std::move (pitch);
    note.rawTake = true;
    return note;
}
} // namespace glimmerkey::testing
