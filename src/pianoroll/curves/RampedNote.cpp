/*
 * Works out the points, start and length of a note with a ramp on it, and writes nothing to any
 * sequence. Inside the note the ramp replaces the stretch of curve it covers; when extending, the
 * old curve is squeezed to make room beside it. Point times are fractions of the resulting length.
 */
#include "pianoroll/curves/RampedNote.h"

#include "model/CurveEvaluation.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll::rampedNote
{
namespace
{
model::PitchPoint plainPoint (double time, double value)
{
    model::PitchPoint p;
    p.time = time;
    p.pitch = value;
    return p;
}

/** The ramp's points over a stretch of `stretch` beats, hung from `base`, scaled by `factor`. */
std::vector<model::PitchPoint> rampOver (const engines::RampSettings& ramp, double stretch, double base, double factor)
{
    auto scaled = ramp;
    scaled.depthSemitones = ramp.depthSemitones * factor;
    // The ramp's points carry values of their own, so none may stay marked as automatic.
    auto points = engines::buildRampPoints (scaled, stretch, base);
    for (auto& p : points)
        p.original = false;
    return points;
}
} // namespace

Result build (const std::vector<model::PitchPoint>& P, double S, double g, const engines::RampSettings& ramp, bool extend,
              double factor)
{
    // Starts as the unchanged note, which is what each early return hands back.
    Result r { P, S, g, false };
    const double d = ramp.timeBeats;
    if (! std::isfinite (d) || ! std::isfinite (g) || g <= 0.0 || d <= 0.0 || ! std::isfinite (factor))
        return r;
    factor = juce::jlimit (0.0, 1.0, factor);
    const auto value = [&P] (double x) { return P.empty() ? 0.0 : model::evaluatePitchCurve (P, x); };
    std::vector<model::PitchPoint> N;

    if (! extend)
    {
        const double shorter = juce::jmin (d, g);
        if (shorter < 0.001)
            return r;
        // The ramp's share of the note: 0.5 beat on 2 beats is 0.25. At the start, curve points up
        // to 0.255 go, the extra 0.005 keeping points from crowding the joint.
        const double w = shorter / g;
        if (! ramp.atEnd)
        {
            N = rampOver (ramp, g, value (w), factor);
            for (const auto& p : P)
                if (p.time > w + 0.005)
                    N.push_back (p);
            // Holds the old end value when no kept point lies near the note's end.
            if (N.empty() || N.back().time < 0.99)
                N.push_back (plainPoint (1.0, value (1.0)));
        }
        else
        {
            for (const auto& p : P)
                if (p.time < 1.0 - w - 0.005)
                    N.push_back (p);
            if (N.empty() || N.front().time > 0.01)
                N.insert (N.begin(), plainPoint (0.0, value (0.0)));
            const auto tail = rampOver (ramp, g, value (1.0 - w), factor);
            N.insert (N.end(), tail.begin(), tail.end());
        }
    }
    else
    {
        // With 3 beats and a ramp of 1, T is 4 and k 0.75: a point at 0.5 moves to 0.375, or to
        // 0.625 behind a ramp at the start. Handle lengths in time shrink alike; their heights
        // stay.
        const double T = g + d, k = g / T;
        const auto squeezed = [k] (model::PitchPoint p, double offset) {
            p.time = k * p.time + offset;
            p.handleInX *= k;
            p.handleOutX *= k;
            return p;
        };
        if (! ramp.atEnd)
        {
            N = rampOver (ramp, T, value (0.0), factor);
            for (const auto& p : P)
                N.push_back (squeezed (p, d / T));
            // Starting earlier by the ramp time leaves the old curve on its old beats.
            r.start = S - d;
        }
        else
        {
            if (P.empty() || P.front().time > 0.01)
                N.push_back (plainPoint (0.0, value (0.0)));
            for (const auto& p : P)
                N.push_back (squeezed (p, 0.0));
            N.push_back (plainPoint (k, value (1.0)));
            const auto tail = rampOver (ramp, T, value (1.0), factor);
            N.insert (N.end(), tail.begin(), tail.end());
        }
        r.length = T;
    }
    // Stable, so points of equal time at the joint keep the order they were added in.
    std::stable_sort (N.begin(), N.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
    r.points = std::move (N);
    r.changed = true;
    return r;
}

double randomDepthFactor (std::uint32_t h0, std::optional<std::uint32_t> seed) noexcept
{
    std::uint32_t h = h0 * 0x9E3779B1u;
    if (seed)
        h ^= *seed;
    h = (h ^ (h >> 16)) * 0x045D9F3Bu;
    h = (h ^ (h >> 16)) * 0x045D9F3Bu;
    // The low 16 bits over 65535 reach both 0 and 1. The same number and seed give the same factor
    // again.
    return ((h ^ (h >> 16)) & 0xFFFFu) / 65535.0;
}
} // namespace glimmerkey::pianoroll::rampedNote
