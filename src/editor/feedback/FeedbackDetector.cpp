/*
 * Slides the newest voice entries along the older output and keeps the strongest match, divided by
 * the energy of both sides so that level does not matter.
 */
#include "editor/feedback/FeedbackDetector.h"

#include <cmath>

namespace glimmerkey::editor
{
float FeedbackDetector::bestCorrelation (const float* v, const float* o, std::uint64_t counter) noexcept
{
    if (counter < minEntries)
        return 0.0f;
    double ev = 0.0, eo = 0.0;
    for (std::uint64_t k = 0; k < (std::uint64_t) window; ++k)
    {
        const double a = v[indexBack (counter, k)], b = o[indexBack (counter, k)];
        ev += a * a;
        eo += b * b;
    }
    // Written as negated comparisons so that a NaN energy also ends here.
    if (! (ev > silence) || ! (eo > silence))
        return 0.0f;
    ev *= 0.5; // the correlation below takes every second entry

    float best = 0.0f;
    for (std::uint64_t lag = 0; lag <= (std::uint64_t) maxLag; lag += lagStep)
    {
        // The deepest entry read is 1022 + 900 = 1922 back, inside the 1933 that minEntries asks
        // for.
        double num = 0.0, den = 0.0;
        for (std::uint64_t j = 0; j < (std::uint64_t) window; j += 2)
        {
            const double out = o[indexBack (counter, j + lag)];
            num += v[indexBack (counter, j)] * out;
            den += out * out;
        }
        if (den > 1e-9)
        {
            // The absolute value lets a polarity-inverted copy count too.
            const auto c = (float) std::abs (num / std::sqrt (ev * den));
            if (std::isfinite (c) && c > best)
                best = c;
        }
    }
    return best;
}
} // namespace glimmerkey::editor
