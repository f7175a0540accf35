/*
 * Two analyses share one chain of segment, autocorrelate, solve and evaluate: wholeWindow spans
 * the buffer at order 14, newestHalf its second half at order 12. Only wholeWindow touches the
 * smoothed autocorrelation, so its result depends on earlier frames. The filter, Hamming and axis
 * tables are built on first use, while the table of powers belongs to each instance and follows
 * the sample rate. Both analyses read a window of 1024 samples.
 */
#include "voice/analysis/LpcEnvelope.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
namespace
{
constexpr double pi = 3.14159265358979323846;

/** The 15-tap windowed-sinc low-pass (cut-off 0.1 of the rate) applied before decimating by 4. */
const std::array<float, 15>& lowPass()
{
    static const auto taps = [] {
        std::array<float, 15> h {};
        float sum = 0.0f;
        for (int n = 0; n < 15; ++n)
        {
            const double x = n - 7;
            // At the centre tap the quotient would be 0/0, so its limit 0.2 is used.
            const double s = x == 0.0 ? 0.2 : std::sin (0.2 * pi * x) / (pi * x);
            h[(size_t) n] = (float) (s * (0.54 - 0.46 * std::cos (2.0 * pi * n / 14.0)));
            sum += h[(size_t) n];
        }
        // Dividing by the sum gives unity gain at DC.
        for (auto& v : h)
            v /= sum;
        return h;
    }();
    return taps;
}

/** The Hamming window of `Count` points, made once (a cosine a point would cost the tracker more
    than the filtering around it). */
template <int Count>
const std::array<double, Count>& hamming()
{
    static const auto window = [] {
        std::array<double, Count> w {};
        for (int k = 0; k < Count; ++k)
            w[(size_t) k] = 0.54 - 0.46 * std::cos (2.0 * pi * k / (Count - 1));
        return w;
    }();
    return window;
}

/** Decimated, pre-emphasised, Hamming-windowed segment of `count` values starting at `centre0`. */
template <int Count>
void segment (const float* window, int centre0, std::array<double, Count>& e) noexcept
{
    const auto& h = lowPass();
    const auto& w = hamming<Count>();
    double previous = 0.0;
    for (int k = 0; k < Count; ++k)
    {
        double y = 0.0;
        // The taps reach past the buffer at both ends, where the edge sample is repeated: for k =
        // 255 from centre 0 they cover 1013..1027, and the last four read sample 1023.
        for (int n = 0; n < 15; ++n)
            y += h[(size_t) n] * window[std::clamp (centre0 + 4 * k - 7 + n, 0, 1023)];
        e[(size_t) k] = (y - 0.94 * previous) * w[(size_t) k];
        // Pre-emphasis needs the filtered value before the Hamming weight, so y is kept rather
        // than e[k].
        previous = y;
    }
}

template <int Count, int Order>
void autocorrelate (const std::array<double, Count>& e, std::array<double, Order + 1>& r) noexcept
{
    for (int lag = 0; lag <= Order; ++lag)
    {
        double sum = 0.0;
        for (int k = lag; k < Count; ++k)
            sum += e[(size_t) k] * e[(size_t) (k - lag)];
        r[(size_t) lag] = sum;
    }
}
} // namespace

double LpcEnvelope::axisHz (double k) noexcept
{
    // Equal steps of k are equal frequency ratios: k = 0 gives 150 Hz, 63.5 about 671 Hz and 127
    // gives 3000 Hz.
    return 150.0 * std::pow (20.0, k / (axisPoints - 1));
}

namespace
{
const std::array<double, LpcEnvelope::axisPoints>& axisTable()
{
    static const auto table = [] {
        std::array<double, LpcEnvelope::axisPoints> hz {};
        for (int k = 0; k < LpcEnvelope::axisPoints; ++k)
            hz[(size_t) k] = LpcEnvelope::axisHz (k);
        return hz;
    }();
    return table;
}
} // namespace

template <int Order>
bool LpcEnvelope::solve (const std::array<double, Order + 1>& r, std::array<double, Order + 1>& a) noexcept
{
    // Lag 0 is the segment's energy; near zero there is nothing to predict, and the division by
    // error below would blow up.
    if (r[0] <= 1e-9)
        return false;
    a.fill (0.0);
    a[0] = 1.0;
    double error = r[0];
    std::array<double, Order + 1> previous {};
    for (int i = 1; i <= Order; ++i)
    {
        double acc = r[(size_t) i];
        for (int j = 1; j < i; ++j)
            acc += a[(size_t) j] * r[(size_t) (i - j)];
        const double k = -acc / error;
        // A reflection coefficient of magnitude 1 or more means an unstable predictor. On this
        // return a is left partly filled, so callers must not use it.
        if (std::abs (k) >= 1.0 || ! std::isfinite (k))
            return false;
        // The update reads the old coefficients from both ends, so it works from a copy; in place,
        // later steps would mix in values already changed.
        previous = a;
        for (int j = 1; j < i; ++j)
            a[(size_t) j] = previous[(size_t) j] + k * previous[(size_t) (i - j)];
        a[(size_t) i] = k;
        // The prediction error shrinks with each order: k = 0.5 leaves 75 % of it.
        error *= 1.0 - k * k;
        if (error <= 0.0)
            return false;
    }
    return true;
}

double LpcEnvelope::axisPointHz (int k) noexcept
{
    return axisTable()[(size_t) std::clamp (k, 0, axisPoints - 1)];
}

void LpcEnvelope::preparePowers (double sampleRate) noexcept
{
    if (sampleRate == powersRate)
        return;
    powersRate = sampleRate;
    // The segment was decimated by 4, so angles are taken at the reduced rate: 12000 Hz for 48000
    // Hz input.
    const double segmentRate = sampleRate / 4.0;
    for (int k = 0; k < axisPoints; ++k)
    {
        const double omega = 2.0 * pi * axisTable()[(size_t) k] / segmentRate;
        // The powers of e^{-i omega} by rotation.
        const double stepRe = std::cos (omega), stepIm = -std::sin (omega);
        double zRe = 1.0, zIm = 0.0;
        for (int m = 1; m <= maxOrder; ++m)
        {
            // The new real part waits in nextRe because the imaginary part still needs the old
            // one.
            const double nextRe = zRe * stepRe - zIm * stepIm;
            zIm = zRe * stepIm + zIm * stepRe;
            zRe = nextRe;
            powers[(size_t) k][(size_t) (m - 1)] = { zRe, zIm };
        }
    }
}

template <int Order>
void LpcEnvelope::evaluate (const std::array<double, Order + 1>& a, double sampleRate, Envelope& env) noexcept
{
    static_assert (Order <= maxOrder);
    preparePowers (sampleRate);
    for (int k = 0; k < axisPoints; ++k)
    {
        // A(e^{i omega}) = 1 + sum a[m] e^{-i omega m}.
        const auto& z = powers[(size_t) k];
        double re = 1.0, im = 0.0;
        for (int m = 1; m <= Order; ++m)
        {
            re += a[(size_t) m] * z[(size_t) (m - 1)].first;
            im += a[(size_t) m] * z[(size_t) (m - 1)].second;
        }
        // The floor keeps a pole on the unit circle from dividing by zero and limits the envelope
        // to 1e9.
        env[(size_t) k] = 1.0 / std::max (re * re + im * im, 1e-9);
    }
}

bool LpcEnvelope::wholeWindow (const float* window, double sampleRate, Envelope& env) noexcept
{
    std::array<double, 256> e {};
    segment<256> (window, 0, e);
    std::array<double, 15> r {};
    autocorrelate<256, 14> (e, r);

    // Each lag moves 45 % of the way to the new frame: from 1.0 towards 2.0 gives 1.45. The first
    // frame after an invalidation is taken whole, so nothing from before the silence leaks in.
    if (smoothingValid)
        for (size_t i = 0; i < r.size(); ++i)
            smoothed[i] += 0.45 * (r[i] - smoothed[i]);
    else
        smoothed = r;
    // Set before solving, so a frame whose recursion fails still counts in the smoothing.
    smoothingValid = true;

    r = smoothed;
    // Raising lag 0 slightly acts like a faint white noise floor and steadies the recursion. It is
    // done on the copy in r, otherwise the lift would build up in smoothed frame after frame.
    r[0] *= 1.0001;
    std::array<double, 15> a {};
    if (! solve<14> (r, a))
        return false;
    evaluate<14> (a, sampleRate, env);
    return true;
}

bool LpcEnvelope::newestHalf (const float* window, double sampleRate, Envelope& env) noexcept
{
    std::array<double, 128> e {};
    // 128 steps of 4 samples from 512 put the last centre at 1020, so the segment covers the
    // second half of the window.
    segment<128> (window, 512, e);
    std::array<double, 13> r {};
    autocorrelate<128, 12> (e, r);
    r[0] *= 1.001;
    std::array<double, 13> a {};
    if (! solve<12> (r, a))
        return false;
    evaluate<12> (a, sampleRate, env);
    return true;
}

bool LpcEnvelope::shapeVector (const Envelope& env, Envelope& dB, std::array<float, 16>& vector) noexcept
{
    double sumK = 0.0, sumY = 0.0, sumKK = 0.0, sumKY = 0.0;
    for (int k = 0; k < axisPoints; ++k)
    {
        // The floor keeps the logarithm finite; the lowest possible value is -120 dB.
        dB[(size_t) k] = 10.0 * std::log10 (std::max (env[(size_t) k], 1e-12));
        sumK += k;
        sumY += dB[(size_t) k];
        sumKK += (double) k * k;
        sumKY += k * dB[(size_t) k];
    }
    const double n = axisPoints;
    const double denominator = n * sumKK - sumK * sumK;
    const double slope = denominator <= 1e-9 ? 0.0 : (n * sumKY - sumK * sumY) / denominator;
    const double intercept = (sumY - slope * sumK) / n;

    std::array<double, 16> groups {};
    // Points 0..7 go to group 0 and 120..127 to group 15. Removing the fitted line takes out
    // overall level and tilt, so loudness does not alter the vector.
    for (int k = 0; k < axisPoints; ++k)
        groups[(size_t) (k / 8)] += (dB[(size_t) k] - (intercept + slope * k)) / 8.0;
    double length = 0.0;
    for (auto g : groups)
        length += g * g;
    length = std::sqrt (length);
    // An envelope that is a straight line in dB leaves no residual and ends here. The negated test
    // also rejects NaN, which a plain "less or equal" would let through.
    if (! (length > 1e-6))
        return false;
    for (size_t i = 0; i < 16; ++i)
        vector[i] = (float) (groups[i] / length);
    return true;
}
} // namespace glimmerkey::voice
