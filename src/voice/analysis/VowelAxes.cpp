/*
 * Picks two formant peaks from a spectral envelope and turns them into smoothed openness and
 * frontness. Strict peak picking comes first, then a looser search for whatever is missing, and
 * finally an estimate from the class or the brightness when no second formant is found. Each axis
 * value passes through a three-frame median and a limited step, so one stray frame can't make a
 * settled value jump. The brightness and class fields of the frame are read here and so must be
 * filled in beforehand.
 */
#include "voice/analysis/VowelAxes.h"

#include "voice/analysis/TrackerSettings.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
namespace
{
constexpr int points = LpcEnvelope::axisPoints;

double axisPosition (double hz, double low, double high) noexcept
{
    // Equal frequency ratios cover equal distances: between 250 and 900 Hz, about 474 Hz lies at
    // 0.5. The floor of 1.01 keeps the divisor positive when the two limits meet or cross.
    return std::clamp (std::log (hz / low) / std::log (std::max (high / low, 1.01)), 0.0, 1.0);
}

/** Frequency of a peak refined by a parabola through the log envelope around it. */
double refinedHz (const LpcEnvelope::Envelope& env, int k) noexcept
{
    const double a = std::log (std::max (env[(size_t) std::max (0, k - 1)], 1e-12));
    const double b = std::log (std::max (env[(size_t) k], 1e-12));
    const double c = std::log (std::max (env[(size_t) std::min (points - 1, k + 1)], 1e-12));
    const double curvature = a - 2.0 * b + c;
    // A nearly straight top has no usable vertex and keeps the grid point; otherwise the shift is
    // at most half a point, so it never passes into a neighbour's range.
    const double offset = std::abs (curvature) <= 1e-9 ? 0.0 : std::clamp (0.5 * (a - c) / curvature, -0.5, 0.5);
    return LpcEnvelope::axisHz (k + offset);
}
} // namespace

float VowelAxes::History::medianWith (float x) noexcept
{
    // Negative entries mark an empty history. The first value fills both places and so comes back
    // unchanged.
    if (previous1 < 0.0f || previous2 < 0.0f)
        previous1 = previous2 = x;
    const float median = std::max (std::min (x, previous1), std::min (std::max (x, previous1), previous2));
    previous2 = previous1;
    previous1 = x;
    return median;
}

float VowelAxes::moveToward (float value, float target, float step) noexcept
{
    // A negative value means nothing has been smoothed yet, so the first target is taken at once.
    // After that, going from 0.3 toward 0.8 with step 0.18 gives 0.48.
    if (value < 0.0f)
        return target;
    return value + std::clamp (target - value, -step, step);
}

void VowelAxes::reset() noexcept
{
    openHistory = {};
    frontHistory = {};
    smoothedOpen = smoothedFront = -1.0f;
    framesWithoutF2 = 0;
    // Index and count must be cleared together: the median reads the first `fallbackCount`
    // entries, which holds only if writing restarts at 0.
    fallbackWrite = fallbackCount = 0;
}

void VowelAxes::update (const LpcEnvelope::Envelope& env, const LpcEnvelope::Envelope& dB, const TrackerSettings& settings,
                        int voicedFrames, TrackerFrame& frame) noexcept
{
    double mean = 0.0;
    for (auto v : env)
        mean += v;
    mean /= points;

    // Peak prominence: how far each point stands above its +-12-point neighbourhood, dB.
    std::array<double, points> prominence {};
    for (int k = 0; k < points; ++k)
    {
        // At the ends of the axis the neighbourhood is cut short, and the sum is divided by the
        // points really used.
        const int lo = std::max (0, k - 12), hi = std::min (points - 1, k + 12);
        double sum = 0.0;
        for (int j = lo; j <= hi; ++j)
            sum += dB[(size_t) j];
        prominence[(size_t) k] = dB[(size_t) k] - sum / (hi - lo + 1);
    }

    // The second formant that the brightness suggests, and a weight that favours peaks near it.
    const double bLow = settings.brightnessLow.load(), bHigh = settings.brightnessHigh.load();
    const double t = std::clamp ((frame.brightness - bLow) / std::max (bHigh - bLow, 0.001), 0.0, 1.0);
    const double priorLow = settings.f2PriorLowHz.load(), priorHigh = settings.f2PriorHighHz.load();
    // Brightness moves the expectation along a logarithmic scale: with limits 700 and 2500 Hz, t =
    // 0.5 gives about 1323 Hz.
    const double f2Expected = priorLow * std::pow (std::max (priorHigh / priorLow, 1.01), t);
    auto weightAt = [f2Expected] (int k) {
        const double octaves = std::log2 (LpcEnvelope::axisPointHz (k) / f2Expected);
        // The weight is 1 at the expected frequency, about 0.52 an octave away, and never falls
        // below 0.45, so a distant peak can still win.
        return 0.45 + 0.55 * std::exp (-2.0 * octaves * octaves);
    };
    auto hz = [] (int k) { return LpcEnvelope::axisPointHz (k); };

    int f1 = -1, f2 = -1;
    for (int k = 1; k < points - 1; ++k)
    {
        // The rise must be strict on the left only, so a flat top counts once, at its left edge.
        if (! (env[(size_t) k - 1] < env[(size_t) k] && env[(size_t) k] >= env[(size_t) k + 1]))
            continue;
        // The lowest peak in 220..1000 Hz becomes the first formant. Peaks before it are passed
        // over, because the second formant's lower limit depends on it: 500 Hz demands more than
        // 625 Hz.
        if (f1 < 0)
        {
            if (hz (k) >= 220.0 && hz (k) <= 1000.0)
                f1 = k;
            continue;
        }
        if (hz (k) < 600.0 || hz (k) > 2800.0 || hz (k) <= 1.25 * hz (f1))
            continue;
        // Only peaks below 1.35 times the mean are weighted by the expectation; stronger ones
        // compete at full height.
        const double w = env[(size_t) k] < 1.35 * mean ? weightAt (k) : 1.0;
        if (f2 < 0)
        {
            f2 = k;
            continue;
        }
        const double w2 = env[(size_t) f2] < 1.35 * mean ? weightAt (f2) : 1.0;
        if (env[(size_t) k] * w > env[(size_t) f2] * w2)
            f2 = k;
    }
    // Checked after the scan, so that a weak first formant also fails `f2Stands` below and both
    // are searched again.
    if (f1 >= 0 && env[(size_t) f1] < 1.8 * mean)
        f1 = -1;

    // A second formant stands if it is high against the mean, or if it is lower but clearly rises
    // above its surroundings.
    const bool f2Stands = f1 >= 0 && f2 >= 0
                          && (env[(size_t) f2] >= 1.6 * mean
                              || (prominence[(size_t) f2] >= 4.0 && env[(size_t) f2] >= 0.5 * mean));
    if (! f2Stands)
    {
        f2 = -1;
        if (f1 < 0)
        {
            int candidate = -1;
            // The looser search takes the highest point in the range, even one that is no local
            // peak, such as a shoulder.
            for (int k = 1; k < points - 1; ++k)
                if (hz (k) >= 220.0 && hz (k) <= 1000.0 && (candidate < 0 || env[(size_t) k] > env[(size_t) candidate]))
                    candidate = k;
            if (candidate >= 0 && env[(size_t) candidate] >= 1.15 * mean)
                f1 = candidate;
        }
        const double from = f1 >= 0 ? std::max (600.0, 1.25 * hz (f1)) : 600.0;
        int candidate = -1;
        for (int k = 1; k < points - 1; ++k)
        {
            // The gap of six points keeps the flank of the first formant from being taken as the
            // second.
            if (hz (k) < from || hz (k) > 2800.0 || (f1 >= 0 && std::abs (k - f1) < 6))
                continue;
            if (candidate < 0 || weightAt (k) * env[(size_t) k] > weightAt (candidate) * env[(size_t) candidate])
                candidate = k;
        }
        // The same two-way test as for `f2Stands`, with the height bar lowered from 1.6 to 1.15
        // times the mean.
        if (candidate >= 0
            && ! (env[(size_t) candidate] < 1.15 * mean
                  && (prominence[(size_t) candidate] < 4.0 || env[(size_t) candidate] < 0.5 * mean)))
            f2 = candidate;
    }

    if (f1 >= 0 || f2 >= 0)
    {
        double sum = 0.0;
        int found = 0;
        for (int k : { f1, f2 })
            if (k >= 0)
            {
                sum += prominence[(size_t) k];
                ++found;
            }
        // A mean prominence of 3 dB or less gives 0, 8 dB gives 0.5 and 13 dB gives 1; `found` is
        // at least 1 here.
        frame.formantClarity = (float) std::clamp ((sum / found - 3.0) / 10.0, 0.0, 1.0);
    }

    const float lock = settings.templateLock.load();
    auto blendWithClass = [&frame, lock] (float x, float classValue) {
        // A negative class value means no template was matched, and the measured position is used
        // alone.
        if (classValue < 0.0f)
            return x;
        const float a = std::clamp (lock * frame.classWeight * frame.classStability, 0.0f, 1.0f);
        return a * classValue + (1.0f - a) * x;
    };

    if (f1 >= 0)
    {
        frame.f1Hz = (float) refinedHz (env, f1);
        const float x = blendWithClass ((float) axisPosition (frame.f1Hz, settings.f1LowHz.load(), settings.f1HighHz.load()),
                                        frame.classOpenness);
        const float target = openHistory.medianWith (x);
        // The median is fed from the first frame, but output waits until `voicedFrames` passes 3,
        // which keeps the attack out of the smoothed value.
        if (voicedFrames > 3)
        {
            // Weak peaks move the axis more slowly, down to 30 % of the full step (0.054).
            const float step = mean <= 1e-9 ? 0.18f
                                             : 0.18f * (float) std::clamp (env[(size_t) f1] / (1.8 * mean), 0.3, 1.0);
            smoothedOpen = moveToward (smoothedOpen, target, step);
            frame.openness = smoothedOpen;
        }
    }

    if (f2 >= 0)
    {
        framesWithoutF2 = 0;
        frame.f2Hz = (float) refinedHz (env, f2);
        const float x = blendWithClass ((float) axisPosition (frame.f2Hz, settings.f2LowHz.load(), settings.f2HighHz.load()),
                                        frame.classFrontness);
        const float target = frontHistory.medianWith (x);
        if (voicedFrames >= 4)
        {
            const float level = mean <= 1e-9 ? 1.0f : (float) std::clamp (env[(size_t) f2] / (1.6 * mean), 0.3, 1.0);
            // A stable class slows the axis further: at stability 1 the full step shrinks from
            // 0.18 to 0.063.
            const float step = 0.18f * level * (1.0f - 0.65f * frame.classStability);
            smoothedFront = moveToward (smoothedFront, target, step);
            frame.frontness = smoothedFront;
        }
    }
    else if (f1 >= 0 && voicedFrames > 3)
    {
        const float x = (float) axisPosition (f2Expected, settings.f2LowHz.load(), settings.f2HighHz.load());
        // A confident class is trusted after two frames without a second formant. The brightness
        // estimate needs ten, and counts only while it points to the lower part of the axis.
        const bool fromClass = frame.classFrontness >= 0.0f && frame.classWeight > 0.5f;
        const float value = fromClass ? frame.classFrontness : x;
        const int needed = fromClass ? 2 : 10;
        if (fromClass || x < 0.45f)
        {
            ++framesWithoutF2;
            if (framesWithoutF2 >= needed)
            {
                fallback[(size_t) fallbackWrite] = value;
                fallbackWrite = (fallbackWrite + 1) % (int) fallback.size();
                fallbackCount = std::min (fallbackCount + 1, (int) fallback.size());
                // Sorting a copy keeps the ring's write order intact. Only the filled entries are
                // sorted, and with an even count the upper of the two middle values is taken.
                std::array<float, 5> sorted = fallback;
                std::sort (sorted.begin(), sorted.begin() + fallbackCount);
                smoothedFront = moveToward (smoothedFront, sorted[(size_t) (fallbackCount / 2)], 0.027f);
                frame.frontness = smoothedFront;
            }
        }
    }
}
} // namespace glimmerkey::voice
