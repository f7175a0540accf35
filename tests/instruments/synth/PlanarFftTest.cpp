// The wavetable builder's own FFT against a plain DFT computed in double precision.
#include "instruments/synth/PlanarFft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

using glimmerkey::instruments::PlanarFft;

namespace
{
// Sums every input for every output, so the cost grows with n squared. Only the inverse divides by
// n, which fixes the scaling the FFT has to match.
std::vector<std::complex<double>> dft (const std::vector<float>& re, const std::vector<float>& im, bool inverse)
{
    const int n = (int) re.size();
    std::vector<std::complex<double>> out ((size_t) n);
    for (int k = 0; k < n; ++k)
    {
        std::complex<double> sum;
        for (int t = 0; t < n; ++t)
        {
            // Reducing k * t modulo n keeps the angle within one turn, where it is most precise:
            // for n = 2048 and k = t = 2047 the product 4190209 becomes 1.
            const double angle = (inverse ? 2.0 : -2.0) * M_PI * (double) ((long) k * t % n) / n;
            sum += std::complex<double> (re[(size_t) t], im[(size_t) t]) * std::polar (1.0, angle);
        }
        out[(size_t) k] = inverse ? sum / (double) n : sum;
    }
    return out;
}
} // namespace

TEST (PlanarFft, MatchesAPlainDftBothWays)
{
    // The fixed seed gives the same input on every run.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    for (const int order : { 1, 2, 3, 4, 7, 11 })
        for (const bool inverse : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "order " << order << (inverse ? " inverse" : " forward"));
            PlanarFft fft (order);
            const int n = fft.size();
            ASSERT_EQ (n, 1 << order);
            std::vector<float> re ((size_t) n), im ((size_t) n);
            for (int k = 0; k < n; ++k)
            {
                re[(size_t) k] = value (random);
                im[(size_t) k] = value (random);
            }
            // Has to come before the FFT, which overwrites re and im in place.
            const auto expected = dft (re, im, inverse);
            if (inverse)
                fft.inverse (re.data(), im.data());
            else
                fft.forward (re.data(), im.data());

            // float rounding grows with log2 n and, unscaled, with sqrt n
            const double tolerance = (inverse ? 1.0 : std::sqrt ((double) n)) * 1e-5 * order;
            // The worst bin decides. At order 11 the limit is about 0.005 forward and 0.00011
            // inverse.
            double worst = 0.0;
            for (int k = 0; k < n; ++k)
                worst = std::max (worst, std::abs (std::complex<double> (re[(size_t) k], im[(size_t) k]) - expected[(size_t) k]));
            EXPECT_LT (worst, tolerance);
        }
}

// No scaling is applied between the two calls, so the pair itself must have unit gain.
TEST (PlanarFft, ARoundTripGivesTheInputBack)
{
    PlanarFft fft (11);
    std::vector<float> re (2048), im (2048);
    for (int k = 0; k < 2048; ++k)
    {
        // The real part is a sine of rising frequency and the imaginary part a ramp from -1 to 1
        // every 17 samples, so mixing up the two arrays would show.
        re[(size_t) k] = (float) std::sin (0.01 * k * k);
        im[(size_t) k] = (float) ((k % 17) - 8) / 8.0f;
    }
    const auto re0 = re, im0 = im;
    fft.forward (re.data(), im.data());
    fft.inverse (re.data(), im.data());
    for (int k = 0; k < 2048; ++k)
    {
        ASSERT_NEAR (re[(size_t) k], re0[(size_t) k], 1e-5) << k;
        ASSERT_NEAR (im[(size_t) k], im0[(size_t) k], 1e-5) << k;
    }
}
