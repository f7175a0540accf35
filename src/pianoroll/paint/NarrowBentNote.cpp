/*
 * Reduces a bent note, or a slice of one, to a single rectangle covering the pitches its curve and
 * pen reach. For a whole note, curveRange gathers the extreme pitch values and area turns them
 * into pixels through the pen that ribbonOnRow builds. partArea skips the range and samples the
 * pen's path directly, since a slice may reach only part of the note's pitches. Nothing is stored
 * between calls, and an empty rectangle means there is nothing to draw.
 */
#include "pianoroll/paint/NarrowBentNote.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/LfoBandGeometry.h"
#include "pianoroll/paint/PaintFrame.h"
#include "pianoroll/paint/RibbonInput.h"

#include <cmath>
#include <limits>

namespace glimmerkey::pianoroll
{
juce::Range<double> NarrowBentNote::curveRange (const model::NoteData& note) noexcept
{
    if (note.pitchPoints.empty())
        return {};
    const double t0 = note.pitchPoints.front().time;
    // Starting inverted, with lo above hi, lets the return tell "no finite value taken" from a
    // real range.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    const auto take = [&] (double v) {
        if (std::isfinite (v))
        {
            lo = juce::jmin (lo, v);
            hi = juce::jmax (hi, v);
        }
    };
    // The curve runs through its points, and inside a pitch LFO's range through the LFO's points
    // instead: their values and the two ends bound what a few pixels' worth of curve can reach.
    take (note.pitchAtNormalized (t0));
    take (note.pitchAtNormalized (1.0));
    // Both ends of an LFO count as inside it, and an LFO without generated points hides none of
    // the note's own points.
    const auto underLfo = [&] (double t) {
        for (const auto& lfo : note.pitchLfos)
            if (! lfo.generatedPoints.empty() && lfo.startTime <= t && t <= lfo.endTime)
                return true;
        return false;
    };
    for (const auto& p : note.pitchPoints)
        if (p.time >= t0 && ! underLfo (p.time))
            take (p.pitch);
    for (const auto& lfo : note.pitchLfos)
        for (const auto& gp : lfo.generatedPoints)
            if (gp.time >= lfo.startTime && gp.time <= lfo.endTime && gp.time >= t0)
                take (gp.pitch);
    // A flat curve gives lo == hi, a range of zero length that still holds its pitch, so callers
    // can't read zero length as "no curve".
    return lo <= hi ? juce::Range<double> (lo, hi) : juce::Range<double>();
}

juce::Rectangle<float> NarrowBentNote::area (const model::NoteData& note, const RollGeometry& geometry,
                                             const PaintFrame& frame, float x0, float w, float rowTop,
                                             float rowH) noexcept
{
    return area (note, geometry, frame, x0, w, rowTop, rowH, curveRange (note));
}

juce::Rectangle<float> NarrowBentNote::area (const model::NoteData& note, const RollGeometry& geometry,
                                             const PaintFrame& frame, float x0, float w, float rowTop, float rowH,
                                             juce::Range<double> range) noexcept
{
    if (note.pitchPoints.empty())
        return {};
    const auto pen = ribbonOnRow (note, geometry, rowTop, rowH,
                                  { frame.noteThickness, frame.edoGrid, frame.pitchStep, frame.widthSource });
    const double t0 = juce::jlimit (0.0, 1.0, note.pitchPoints.front().time);
    float radius = pen.radiusAt (t0);
    // With a width curve the radius varies along the note, so the largest of start, middle and end
    // stands for all of it.
    if (pen.widthCurve)
        radius = juce::jmax (radius, pen.radiusAt (0.5 * (t0 + 1.0)), pen.radiusAt (1.0));

    // The two ends are ordered again in pixels, as a higher pitch need not give a larger y. With
    // ends at y 112 and 76 and radius 5, the box runs from 71 to 117.
    const float a = pen.centreY + pen.offset (range.getStart());
    const float b = pen.centreY + pen.offset (range.getEnd());
    const float top = juce::jmin (a, b) - radius, bottom = juce::jmax (a, b) + radius;
    const float xs = x0 + w * (float) t0;
    const float right = x0 + w;
    // Written as a negated comparison so that a NaN edge is rejected too, along with a first point
    // at the note's very end.
    if (! std::isfinite (top) || ! std::isfinite (bottom) || ! std::isfinite (xs) || ! (right > xs))
        return {};
    return { xs, top, right - xs, juce::jmax (1.0f, bottom - top) };
}

juce::Rectangle<float> NarrowBentNote::partArea (const NoteFill& fill, const RollGeometry& geometry, float x0, float w,
                                                 float rowTop, float rowH, juce::Range<float> part)
{
    const auto& note = fill.note;
    // Rejects a zero, negative or NaN width before x is divided by w below.
    if (note.pitchPoints.empty() || ! (w > 0.0f))
        return {};
    const auto pen = ribbonOnRow (note, geometry, rowTop, rowH,
                                  { fill.frame.noteThickness, fill.frame.edoGrid, fill.frame.pitchStep, fill.frame.widthSource });
    const double t0 = juce::jlimit (0.0, 1.0, note.pitchPoints.front().time);
    const float from = juce::jmax (part.getStart(), x0 + w * (float) t0), to = juce::jmin (part.getEnd(), x0 + w);
    if (! (to > from) || ! std::isfinite (from) || ! std::isfinite (to))
        return {};
    // The curve sampled two pixels apart across the part (and at its ends): a part is a column or
    // two wide, so a few samples hold where it runs.
    const int samples = juce::jlimit (1, 16, (int) std::ceil ((to - from) / 2.0f));
    float top = std::numeric_limits<float>::infinity(), bottom = -top;
    for (int i = 0; i <= samples; ++i)
    {
        const float x = from + (to - from) * (float) i / (float) samples;
        const double u = juce::jlimit (0.0, 1.0, (double) ((x - x0) / w));
        const float y = pen.yAt (u), radius = pen.radiusAt (u);
        top = juce::jmin (top, y - radius);
        bottom = juce::jmax (bottom, y + radius);
    }
    if (! std::isfinite (top) || ! std::isfinite (bottom))
        return {};
    // At least one pixel high, as in area, so a thin pen still leaves a mark.
    return juce::Rectangle<float>::leftTopRightBottom (from, top, to, juce::jmax (bottom, top + 1.0f));
}
} // namespace glimmerkey::pianoroll
