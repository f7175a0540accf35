#pragma once

#include <array>
#include <utility>

namespace glimmerkey::voice
{
/** The all-pole spectral envelope of a voice window on a 128-point log axis from 150 Hz to 3000 Hz:
    low-pass and decimate by 4, pre-emphasise, Hamming-window, autocorrelate, solve the predictor by
    Levinson-Durbin and evaluate 1/|A|² on the axis. Also turns an envelope into the 16-value,
    tilt-free, unit-length shape vector that timbre matching compares. */
class LpcEnvelope
{
public:
    static constexpr int axisPoints = 128;
    using Envelope = std::array<double, axisPoints>;

    /** Frequency of axis point k, Hz. */
    static double axisHz (double k) noexcept;
    /** The same for a whole point (0..axisPoints - 1), from a table made once. */
    static double axisPointHz (int k) noexcept;

    /** Forgets the smoothed autocorrelation (after silence). */
    void invalidateSmoothing() noexcept { smoothingValid = false; }

    /** The order-14 envelope of the whole window, with its autocorrelation smoothed across frames.
        False when the window is silent or the recursion is unstable. */
    bool wholeWindow (const float* window, double sampleRate, Envelope& env) noexcept;

    /** The order-12 envelope of the newest half of the window, without smoothing. */
    bool newestHalf (const float* window, double sampleRate, Envelope& env) noexcept;

    /** dB of the envelope, its least-squares line removed, averaged over 16 groups of 8 points and
        scaled to unit length. False (vector untouched) when the result has no length. `dB` receives
        the envelope in dB before the line is removed. */
    static bool shapeVector (const Envelope& env, Envelope& dB, std::array<float, 16>& vector) noexcept;

private:
    template <int Order>
    static bool solve (const std::array<double, Order + 1>& r, std::array<double, Order + 1>& a) noexcept;
    template <int Order>
    void evaluate (const std::array<double, Order + 1>& a, double sampleRate, Envelope& env) noexcept;
    /** Fills `powers` for a sample rate (again only when it changes). */
    void preparePowers (double sampleRate) noexcept;

    static constexpr int maxOrder = 14;
    /** e^{-i m omega} for every axis point and m = 1..maxOrder, at `powersRate`: the envelope is
        evaluated twice a frame, and the sines and cosines cost more than the sums. */
    std::array<std::array<std::pair<double, double>, maxOrder>, axisPoints> powers {};
    double powersRate = -1.0;
    std::array<double, 15> smoothed {};
    bool smoothingValid = false;
};
} // namespace glimmerkey::voice
