// The FFT-based difference function against one computed sample by sample, and the spectral
// flatness against a plain DFT of the zero-padded window.
#include "spectral/extract/YinWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using glimmerkey::extract::YinWindow;

namespace
{
/** A bright 220 Hz tone (a few harmonics) with a little noise, at 48 kHz. */
std::vector<float> toneWithNoise (int length)
{
    std::mt19937 random (3);
    std::normal_distribution<float> noise (0.0f, 0.02f);
    std::vector<float> x ((size_t) length);
    for (int i = 0; i < length; ++i)
    {
        const double t = i / 48000.0;
        double v = 0.0;
        for (int h = 1; h <= 5; ++h)
            v += std::sin (2.0 * M_PI * 220.0 * h * t + h) / h;
        x[(size_t) i] = (float) (0.4 * v) + noise (random);
    }
    return x;
}

/** The cumulative-mean normalised difference, straight from its definition. */
std::vector<double> directNormalised (const float* x, int size, int lastLag, std::vector<double>& difference)
{
    std::vector<double> normalised ((size_t) lastLag + 1, 1.0);
    difference.assign ((size_t) lastLag + 1, 0.0);
    double running = 0.0;
    for (int lag = 1; lag <= lastLag; ++lag)
    {
        double d = 0.0;
        for (int j = 0; j + lag < size; ++j)
            d += ((double) x[j] - x[j + lag]) * ((double) x[j] - x[j + lag]);
        difference[(size_t) lag] = d;
        running += d;
        normalised[(size_t) lag] = lag * d / running;
    }
    return normalised;
}

double directFlatness (const float* x, int size, int fftSize)
{
    const int lowBin = std::max (1, (int) (fftSize * 60.0 / 48000.0));
    const int highBin = std::min ((int) (fftSize * 8000.0 / 48000.0), fftSize / 2);
    double logSum = 0.0, sum = 0.0;
    for (int k = lowBin; k < highBin; ++k)
    {
        double re = 0.0, im = 0.0;
        for (int t = 0; t < size; ++t)
        {
            const double angle = -2.0 * M_PI * (double) ((long) k * t % fftSize) / fftSize;
            re += x[t] * std::cos (angle);
            im += x[t] * std::sin (angle);
        }
        const double p = re * re + im * im + 1.0e-12;
        logSum += std::log (p);
        sum += p;
    }
    const int n = highBin - lowBin;
    return std::exp (logSum / n) / (sum / n);
}
} // namespace

TEST (YinWindow, matchesTheDifferenceFunctionAndFlatnessComputedDirectly)
{
    // Odd and even lengths: the transform packs sample pairs, so an odd window leaves half a pair.
    for (const int size : { 2048, 1531, 600 })
    {
        SCOPED_TRACE (testing::Message() << "window " << size);
        const auto signal = toneWithNoise (size + 37);
        const float* x = signal.data() + 37;
        const YinWindow::Band band { 12, size / 2 - 2, 48000.0, 30.0, 4200.0, 0.6f };
        YinWindow window (size, band);
        const auto& result = window.analyse (signal.data(), (std::int64_t) signal.size(), 37);
        ASSERT_TRUE (result.analysed);

        std::vector<double> difference;
        const int lastLag = std::min (band.maxLag + 1, size / 2);
        const auto normalised = directNormalised (x, size, lastLag, difference);
        std::vector<double> dips;
        float best = 1.0f;
        for (int lag = band.minLag; lag <= band.maxLag && lag + 1 <= lastLag; ++lag)
        {
            const double here = normalised[(size_t) lag];
            if (here < normalised[(size_t) lag - 1] && here <= normalised[(size_t) lag + 1] && here < band.threshold)
            {
                dips.push_back (here);
                best = std::min (best, (float) here);
            }
        }
        ASSERT_FALSE (dips.empty());
        ASSERT_EQ (result.candidates.size(), dips.size());
        for (size_t i = 0; i < dips.size(); ++i)
            EXPECT_NEAR (result.candidates[i].difference, dips[i], 1.0e-3) << "dip " << i;
        EXPECT_NEAR (result.best, best, 1.0e-3);
        // The best dip is the 220 Hz period.
        const double period = result.smallestLagNearBest (0.05f);
        EXPECT_NEAR (48000.0 / period, 220.0, 1.0);

        int fftSize = 2;
        while (fftSize < 2 * size)
            fftSize *= 2;
        const double flatness = directFlatness (x, size, fftSize);
        EXPECT_NEAR (result.flatness, flatness, 0.02 * flatness);
    }
}

TEST (YinWindow, aWindowPastEitherEndIsNotAnalysed)
{
    const auto signal = toneWithNoise (1000);
    YinWindow window (512, { 12, 254, 48000.0, 30.0, 4200.0, 0.6f });
    for (const std::int64_t start : { (std::int64_t) -1, (std::int64_t) 489 })
    {
        SCOPED_TRACE (start);
        const auto& result = window.analyse (signal.data(), (std::int64_t) signal.size(), start);
        EXPECT_FALSE (result.analysed);
        EXPECT_TRUE (result.candidates.empty());
    }
    EXPECT_TRUE (window.analyse (signal.data(), (std::int64_t) signal.size(), 488).analysed);
}

TEST (YinWindow, aConstantWindowOffersNoPeriodAndLeavesTheNextFrameUntouched)
{
    // Silence resting one step below zero (as a 16-bit render can leave it) and a large DC
    // offset: the true difference is 0 at every lag, so there is no period to find; rounding
    // in the transform must not invent one.
    constexpr int size = 2048;
    const YinWindow::Band band { 10, size / 2 - 2, 48000.0, 30.0, 4200.0, 0.6f };
    YinWindow window (size, band);
    const auto tone = toneWithNoise (size);
    const auto first = window.analyse (tone.data(), size, 0);
    ASSERT_FALSE (first.candidates.empty());

    for (const float level : { -1.0f / 32768.0f, 0.25f })
    {
        SCOPED_TRACE (level);
        const std::vector<float> constant ((size_t) size, level);
        const auto& result = window.analyse (constant.data(), size, 0);
        ASSERT_TRUE (result.analysed);
        EXPECT_TRUE (result.candidates.empty());
        EXPECT_EQ (result.best, 1.0f);
    }

    // A window analysed after others sees only its own samples.
    const auto& again = window.analyse (tone.data(), size, 0);
    ASSERT_EQ (again.candidates.size(), first.candidates.size());
    for (size_t i = 0; i < first.candidates.size(); ++i)
        EXPECT_EQ (again.candidates[i].lag, first.candidates[i].lag);
    EXPECT_EQ (again.flatness, first.flatness);
}
