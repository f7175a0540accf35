/*
 * Turns one chopped note into the plain notes drawn in its place. Intervals are gathered first in
 * the parent's normalized time, 0 at its start and 1 at its end, then each is shortened, given its
 * velocity and pitch, and converted to beats. Slices keep the order they were gathered in, which
 * need not be by start.
 */
#include "pianoroll/paint/ChopSlices.h"

#include "model/ChoppedPart.h"
#include "model/CurveEvaluation.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <utility>

namespace glimmerkey::pianoroll
{
namespace
{
model::NoteData sliceOf (const model::NoteData& parent)
{
    auto s = model::choppedPartOf (parent, parent.startBeat, parent.lengthBeats, parent.velocity);
    s.id = parent.id;
    return s;
}

/** n + 1 straight points of the parent's pitch over positions from..from + span. */
void samplePitch (const model::NoteData& parent, model::NoteData& slice, double from, double span, int n, bool bent)
{
    if (! bent)
        return;
    slice.pitchPoints.resize ((size_t) n + 1);
    for (int j = 0; j <= n; ++j)
    {
        auto& p = slice.pitchPoints[(size_t) j];
        p = {};
        p.time = (double) j / n;
        p.pitch = parent.pitchAtNormalized (from + (double) j / n * span);
    }
}
} // namespace

int chopSampleCount (double f, double density) noexcept
{
    // With f = 0.5 and a density of 20, 64 points rise to 160. A result that is not finite becomes
    // 16 before the cast to int.
    double n = juce::jmax (16.0, std::floor (128.0 * f));
    if (density > 0.0)
        n = juce::jmax (n, std::ceil (16.0 * density * f));
    return (int) juce::jlimit (16.0, 1024.0, std::isfinite (n) ? n : 16.0);
}

bool buildChopSlices (const model::NoteData& parent, std::vector<model::NoteData>& slices)
{
    slices.clear();
    const auto& chop = parent.chop;
    const double rs = chop.rangeStart, re = chop.rangeEnd, span = re - rs;

    // The densest LFO decides, in cycles per whole note length: 4 cycles from 0.25 to 0.75 count
    // as 8.
    double density = 0.0;
    for (const auto& lfo : parent.pitchLfos)
        if (! lfo.generatedPoints.empty())
            density = juce::jmax (density, lfo.cycles / juce::jmax (1.0e-6, lfo.endTime - lfo.startTime));

    std::vector<std::pair<double, double>> intervals;
    const auto add = [&] (double a, double b) {
        if ((int) intervals.size() < maxChopIntervals)
            intervals.emplace_back (a, b);
    };
    // Ranges and cut times are relative to the chop range: with rs = 0.2 and re = 0.6, a start of
    // 0.5 lands at 0.4.
    if (chop.mode >= 1)
        for (const auto& r : chop.rhythmRanges)
            add (rs + r.start * span, rs + r.end * span);
    if (chop.sliceTimes.size() >= 2)
        for (size_t i = 0; i + 1 < chop.sliceTimes.size(); ++i)
            add (rs + chop.sliceTimes[i] * span, rs + chop.sliceTimes[i + 1] * span);
    // Tested before the lead-in is added, so a false result leaves the list empty. Past this point
    // the result is true even if the gap removes every interval.
    if (intervals.empty())
        return false;

    const bool bent = ! parent.pitchPoints.empty() || ! parent.pitchLfos.empty();
    const double start = parent.startBeat, length = parent.lengthBeats;

    if (rs > 0.001)
    {
        auto s = sliceOf (parent);
        s.startBeat = start;
        s.lengthBeats = rs * length;
        samplePitch (parent, s, 0.0, rs, chopSampleCount (rs, density), bent);
        slices.push_back (std::move (s));
    }
    for (const auto& [a, b] : intervals)
    {
        // The middle of the interval within the chop range, where both gap and velocity envelope
        // are read: 0.3 to 0.4 in a range of 0.2 to 0.6 gives 0.375.
        const double m = span > 0.001 ? ((a + b) * 0.5 - rs) / span : 0.5;
        const double g = chop.gapAt (m);
        // The gap comes off the end, as the start stays at a. The negated test also drops a length
        // that is NaN.
        const double l = (b - a) * (1.0 - g);
        if (! (l >= 0.001))
            continue;
        auto s = sliceOf (parent);
        s.startBeat = start + length * a;
        s.lengthBeats = length * l;
        if (! chop.velocityEnv.empty())
        {
            const double v = juce::jlimit (0.0, 1.0, model::evaluateLfoEnvelope (chop.velocityEnv, m));
            s.velocity = juce::jlimit (1, 127, (int) std::round (v * parent.velocity));
        }
        // Otherwise two points suffice: a straight line between the parent's pitches at the
        // slice's two ends.
        if (chop.followCurve)
            samplePitch (parent, s, a, l, chopSampleCount (l, density), bent);
        else
            samplePitch (parent, s, a, l, 1, bent);
        slices.push_back (std::move (s));
    }
    if (re < 0.999)
    {
        auto s = sliceOf (parent);
        s.startBeat = start + length * re;
        s.lengthBeats = length * (1.0 - re);
        samplePitch (parent, s, re, 1.0 - re, chopSampleCount (1.0 - re, density), bent);
        slices.push_back (std::move (s));
    }
    return true;
}
} // namespace glimmerkey::pianoroll
