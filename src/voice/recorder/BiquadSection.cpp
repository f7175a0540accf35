/*
 * Filters samples in place with a second-order section whose coefficients are divided by a0
 * beforehand, so the sample loop needs no division. Until the first update, b0 = 1 and zeros
 * elsewhere pass the signal unchanged.
 */
#include "voice/recorder/BiquadSection.h"

#include <cmath>

namespace glimmerkey::voice
{
void BiquadSection::update (float setting, double hz, double sampleRate, float margin) noexcept
{
    // The distance is taken from the setting last used, so slow drift adds up: with a margin of 5,
    // 1003 after 1000 is ignored and 1006 recomputes.
    if (madeFor >= 0.0f && std::abs (setting - madeFor) <= margin)
        return;
    madeFor = setting;
    const double omega = 2.0 * 3.14159265358979323846 * hz / sampleRate;
    const double alpha = std::sin (omega) / 1.4142;
    const double cosine = std::cos (omega);
    const double a0 = 1.0 + alpha;
    if (kind == Kind::lowPass)
    {
        // The b values sum to the same as 1 + a1 + a2, which gives a constant input a gain of 1;
        // in the high-pass they sum to 0 and remove it.
        b0 = b2 = (1.0 - cosine) / 2.0 / a0;
        b1 = (1.0 - cosine) / a0;
    }
    else
    {
        b0 = b2 = (1.0 + cosine) / 2.0 / a0;
        b1 = -(1.0 + cosine) / a0;
    }
    a1 = -2.0 * cosine / a0;
    a2 = (1.0 - alpha) / a0;
}

void BiquadSection::process (float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const double x = samples[i];
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        samples[i] = (float) y;
    }
}
} // namespace glimmerkey::voice
