/*
 * Supplies the starting points of a transfer curve for each preset and the number of value
 * divisions that goes with it. The steps preset takes its count from modCurveValueDivisions for a
 * pitch target, so its levels fall on that function's divisions.
 */
#include "engines/ModCurvePresets.h"

#include <cmath>

namespace glimmerkey::engines
{
int modCurveValueDivisions (bool pitchTarget, double outMin, double outMax) noexcept
{
    if (! pitchTarget)
        return 8;
    const auto span = std::fabs (outMax - outMin);
    // A non-finite range (a damaged state) falls back to the widest grid rather than a cast of NaN.
    if (! std::isfinite (span) || span >= 49.0)
        return 48;
    // The fraction is cut off, so a range of 12.9 gives 12, and a range below 2 still gives 2. The
    // span is absolute, so swapped limits give the same count.
    const int n = (int) span;
    return n <= 1 ? 2 : n;
}

std::vector<model::AutomationPoint> modCurvePresetPoints (ModCurvePreset preset, bool pitchTarget, double outMin, double outMax)
{
    auto point = [] (double t, double v) {
        model::AutomationPoint p;
        p.time = t;
        p.value = v;
        return p;
    };
    switch (preset)
    {
        case ModCurvePreset::linear: return { point (0, 0), point (1, 1) };
        case ModCurvePreset::invert: return { point (0, 1), point (1, 0) };
        case ModCurvePreset::sCurve:
        {
            auto first = point (0, 0);
            // Level handles at both ends make the curve leave 0 and reach 1 without a slope.
            first.handleOutX = 0.25;
            auto last = point (1, 1);
            last.handleInX = -0.25;
            return { first, last };
        }
        case ModCurvePreset::steps:
        {
            const int n = pitchTarget ? modCurveValueDivisions (true, outMin, outMax) : 8;
            std::vector<model::AutomationPoint> points;
            points.reserve ((std::size_t) (2 * n + 1));
            for (int i = 0; i <= n; ++i)
            {
                points.push_back (point ((double) i / n, (double) i / n));
                // With n = 8 the list begins (0, 0), (0.124, 0), (0.125, 0.125). Even at 48
                // divisions a step is about 0.021 wide, so the 0.001 ramp fits and times keep
                // rising. The last level, at 1, needs no second point.
                if (i < n)
                    points.push_back (point ((double) (i + 1) / n - 0.001, (double) i / n));
            }
            return points;
        }
    }
    return {};
}
} // namespace glimmerkey::engines
