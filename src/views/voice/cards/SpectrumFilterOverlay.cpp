/*
 * Computes and draws the response of the low and high cut over a logarithmic frequency axis, and
 * finds the handle under a point. `xOfHz` places the handles for both `handles` and `paint`, and
 * the same axis constants drive `hzAtX` and the curve, so they line up. `lowCutShown` and
 * `highCutShown` decide everywhere whether a filter takes part, so a hidden one has no curve, no
 * line and no handle.
 */
#include "views/voice/cards/SpectrumFilterOverlay.h"

#include <cmath>
#include <complex>

namespace glimmerkey::views::spectrumfilter
{
namespace
{
constexpr double axisLow = 60.0, axisRatio = 14000.0 / 60.0;

// The floor keeps a rate of 0 from causing a division by zero in `biquadMagnitude`.
double filterRate (double sampleRate) noexcept { return std::max (sampleRate, 8000.0); }
} // namespace

double biquadMagnitude (double fc, double f, double sr, bool highPass) noexcept
{
    const double w0 = 2.0 * juce::MathConstants<double>::pi * fc / sr;
    const double alpha = std::sin (w0) / 1.4142;
    const double c = std::cos (w0);
    const double a0 = 1.0 + alpha, a1 = -2.0 * c, a2 = 1.0 - alpha;
    const double b0 = highPass ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0;
    const double b1 = highPass ? -(1.0 + c) : 1.0 - c;
    // `z` stands for a delay of one sample at `f`, so its square is two samples. The coefficients
    // are not divided by `a0`, because the ratio below comes out the same. At `f` equal to `fc`
    // the result is about 0.707, or -3 dB.
    const std::complex<double> z = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * f / sr);
    const auto num = b0 + b1 * z + b0 * z * z;
    const auto den = a0 + a1 * z + a2 * z * z;
    return std::abs (num / den);
}

bool lowCutShown (double hz) noexcept { return hz >= 30.0 && hz <= 2000.0; }
// At 48 kHz the upper limit is 21600 Hz.
bool highCutShown (double hz, double sr) noexcept { return hz >= 1000.0 && hz <= 0.45 * filterRate (sr); }

float xOfHz (juce::Rectangle<float> r, double hz) noexcept
{
    // Equal ratios take equal widths: about 917 Hz, the geometric mean of both ends, lies in the
    // middle. Raising `hz` to the axis start first keeps the logarithm defined for 0, and puts a
    // 30 Hz low cut at the left edge.
    const double t = std::log (std::max (hz, axisLow) / axisLow) / std::log (axisRatio);
    return r.getX() + (float) juce::jlimit (0.0, 1.0, t) * r.getWidth();
}

double hzAtX (juce::Rectangle<float> r, float x) noexcept
{
    // The exact inverse of where the handle is drawn, so taking a handle without moving it
    // leaves its cut-off where it was.
    const double t = juce::jlimit (0.0, 1.0, (double) (x - r.getX()) / std::max ((double) r.getWidth(), 1.0));
    return axisLow * std::pow (axisRatio, t);
}

Handles handles (juce::Rectangle<float> r, double lowCutHz, double highCutHz, double sr, float scale)
{
    const auto at = [&] (double hz) {
        const int half = juce::roundToInt (5.0f * scale);
        return juce::Rectangle<int> ((int) xOfHz (r, hz) - half, (int) r.getY(), juce::roundToInt (10.0f * scale), (int) r.getHeight());
    };
    // Both rectangles start out empty, and stay so for a filter that is not shown.
    Handles h;
    if (lowCutShown (lowCutHz))
        h.lowCut = at (lowCutHz);
    if (highCutShown (highCutHz, sr))
        h.highCut = at (highCutHz);
    return h;
}

int handleAt (juce::Rectangle<float> r, double lowCutHz, double highCutHz, double sr, float scale, juce::Point<int> p)
{
    // A handle at either end of the axis reaches past the spectrum; presses out there are refused.
    if (! r.contains (p.toFloat()))
        return 0;
    const auto h = handles (r, lowCutHz, highCutHz, sr, scale);
    const int grow = juce::roundToInt (4.0f * scale);
    // The low cut is asked first and wins where both handles overlap, which can happen because
    // their ranges share 1 to 2 kHz.
    if (! h.lowCut.isEmpty() && h.lowCut.expanded (grow, 0).contains (p))
        return 1;
    if (! h.highCut.isEmpty() && h.highCut.expanded (grow, 0).contains (p))
        return 2;
    return 0;
}

void paint (juce::Graphics& g, juce::Rectangle<float> r, double lowCutHz, double highCutHz, double sampleRate)
{
    const double sr = filterRate (sampleRate);
    const bool low = lowCutShown (lowCutHz), high = highCutShown (highCutHz, sampleRate);
    if (r.isEmpty() || ! (low || high))
        return;
    juce::Path curve;
    const int columns = (int) r.getWidth();
    // One point per pixel, with the end included so the curve reaches the right side.
    for (int j = 0; j <= columns; ++j)
    {
        const double f = axisLow * std::pow (axisRatio, j / std::max ((double) r.getWidth(), 1.0));
        // The filters act one after the other, so their magnitudes multiply; a hidden one leaves
        // the factor at 1.
        double mag = 1.0;
        if (low)
            mag *= biquadMagnitude (lowCutHz, f, sr, true);
        if (high)
            mag *= biquadMagnitude (highCutHz, f, sr, false);
        // A magnitude of 0 has no logarithm and goes to the floor. -70 dB lies at the bottom, -35
        // halfway up and 0 at the top.
        const double db = mag > 0.0 ? std::max (20.0 * std::log10 (mag), -70.0) : -70.0;
        const float y = r.getBottom() - (float) juce::jlimit (0.0, 1.0, (db + 70.0) / 70.0) * r.getHeight();
        if (j == 0)
            curve.startNewSubPath (r.getX(), y);
        else
            curve.lineTo (r.getX() + (float) j, y);
    }
    g.setColour (juce::Colour (0x73eab308));
    g.strokePath (curve, juce::PathStrokeType (1.0f));

    const juce::Colour yellow (0xffeab308);
    g.setColour (yellow);
    for (const auto& [shown, hz] : { std::pair<bool, double> { low, lowCutHz }, std::pair<bool, double> { high, highCutHz } })
    {
        if (! shown)
            continue;
        const float x = xOfHz (r, hz);
        g.fillRect (x - 0.75f, r.getY(), 1.5f, r.getHeight());
        g.fillRoundedRectangle (x - 3.0f, r.getY() + 1.0f, 6.0f, 6.0f, 1.5f);
    }
}
} // namespace glimmerkey::views::spectrumfilter
