#pragma once

#include "model/CurvePoints.h"

#include <vector>

namespace glimmerkey::pianoroll
{
/** One sample of a brush stroke: where the pointer was, in beats and fractional MIDI pitch. */
struct BrushSample
{
    double beat = 0.0, pitch = 0.0;
};

/** A point of a stroke run brought into one note's frame: t across the note (0..1) and p in
    semitones from the note number. */
struct BrushPoint
{
    double t = 0.0, p = 0.0;
};

/** The fit of one span between two kept points: the first point's out-handle, the last point's
    in-handle, the largest pitch error over the span's inner points and where it is (-1: none). */
struct BrushSpanFit
{
    double outX = 0.0, outY = 0.0, inX = 0.0, inY = 0.0;
    double error = 0.0;
    int worst = -1;
};

/** Splits a stroke where it turns back in time by more than `threshold` beats: one run per
    stretch that moves one way (the turning sample belongs to both neighbours). Short hooks at
    the ends (under 2.5 thresholds) and short inner legs (under one) are dropped; the first run
    is kept when none qualifies. */
std::vector<std::vector<BrushSample>> splitBrushStroke (const std::vector<BrushSample>& samples, double threshold);

/** Douglas-Peucker over the points first..last with tolerance `tolerance` (time and semitones
    mixed as they are): sets keep[i] for the points that must stay. Iterative, so a stroke of any
    length cannot exhaust the stack. */
void markBrushKeepPoints (const std::vector<BrushPoint>& points, int first, int last, double tolerance,
                          std::vector<char>& keep);

/** The largest |curve - p| over the inner points of a..b for the two-point curve from a (with
    `outX`, `outY`) to b (with `inX`, `inY`), and the first index where it occurs. */
BrushSpanFit measureBrushSpanError (const std::vector<BrushPoint>& points, int a, int b, double outX, double outY,
                                    double inX, double inY);

/** A least-squares Bezier fit of the span a..b, kept only when it beats the straight line and
    the straight line misses by more than half the threshold `threshold`. */
BrushSpanFit fitBrushSpan (const std::vector<BrushPoint>& points, double threshold, int a, int b);

/** A note's curve is fitted to at most this many of its run's samples (evenly picked, the ends
    kept): the point reduction's worst case grows with the square of the count, and a denser run
    shows nothing more at any zoom. */
inline constexpr size_t maxBrushFitPoints = 2048;

/** The pitch curve of one run's normalised points under the Simplify tolerance: the kept points
    with fitted handles, the first at time 0 and the last at time 1. */
std::vector<model::PitchPoint> brushPitchCurve (const std::vector<BrushPoint>& points, double simplify);

/** One note a stroke makes, before it is written. */
struct BrushNote
{
    int noteNumber = 60;
    double startBeat = 0.0, lengthBeats = 0.25;
    std::vector<model::PitchPoint> points;
};

/** What a stroke becomes: one note per run of at least two samples. `threshold` is the turn-back
    distance in beats; `snapStart` snaps the first note's start (the others start where drawn). */
template <typename SnapFn>
std::vector<BrushNote> brushNotesFromStroke (const std::vector<BrushSample>& stroke, double threshold, double simplify,
                                             SnapFn&& snapStart);

/** The non-template body of brushNotesFromStroke: `snapped` is the first note's snapped start
    (NaN: not snapped). */
std::vector<BrushNote> brushNotesFromRuns (const std::vector<std::vector<BrushSample>>& runs, double simplify,
                                           double snappedFirstStart);

template <typename SnapFn>
std::vector<BrushNote> brushNotesFromStroke (const std::vector<BrushSample>& stroke, double threshold, double simplify,
                                             SnapFn&& snapStart)
{
    if (stroke.size() < 2)
        return {};
    const auto runs = splitBrushStroke (stroke, threshold);
    double firstLow = 0.0;
    bool found = false;
    for (const auto& run : runs)
        if (run.size() >= 2)
        {
            firstLow = run.front().beat;
            for (const auto& s : run)
                firstLow = s.beat < firstLow ? s.beat : firstLow;
            found = true;
            break;
        }
    return brushNotesFromRuns (runs, simplify, found ? snapStart (firstLow) : firstLow);
}
} // namespace glimmerkey::pianoroll
