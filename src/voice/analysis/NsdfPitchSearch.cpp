#include "voice/analysis/NsdfPitchSearch.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>

namespace glimmerkey::voice
{
NsdfPitchSearch::NsdfPitchSearch()
{
    // Blackman: its side lobes stay 58 dB down, so a partial an octave above cannot fake energy at
    // the -50 dB the subharmonic release looks for. A partial closer than three bins (140 Hz at
    // 48 kHz) falls inside the main lobe instead: the fundamental then looks present and the period
    // stays as it was.
    for (int n = 0; n < windowSize; ++n)
    {
        const double a = 2.0 * juce::MathConstants<double>::pi * n / (windowSize - 1);
        taper[(size_t) n] = (float) (0.42 - 0.5 * std::cos (a) + 0.08 * std::cos (2.0 * a));
    }
}

void NsdfPitchSearch::reset() noexcept
{
    previousLag = 0;
    withoutPitch = 999;
    anchorLag = 0;
    framesSinceAnchor = 0;
}

void NsdfPitchSearch::countFrameWithoutPitch() noexcept
{
    withoutPitch = std::min (withoutPitch + 1, 1 << 20);
}

void NsdfPitchSearch::computeFunction (const float* x) noexcept
{
    // r(tau) for every lag 0..1023 from the power spectrum of the zero-padded buffer (the padding
    // written when the transform was made stays zero).
    std::copy (x, x + windowSize, fft.input());
    fft.forward();
    auto* bins = fft.bins();
    for (int k = 0; k <= windowSize; ++k)
        bins[k] = std::norm (bins[k]);
    fft.inverse();
    // The inverse is unnormalised: N times the autocorrelation.
    const float* times = fft.output();
    const float scale = 1.0f / (float) fft.size();
    for (int lag = 0; lag < windowSize; ++lag)
        autocorrelation[(size_t) lag] = times[lag] * scale;

    squares[0] = 0.0;
    for (int j = 0; j < windowSize; ++j)
        squares[(size_t) j + 1] = squares[(size_t) j] + (double) x[j] * x[j];

    for (int lag = 0; lag <= currentMaxLag; ++lag)
        nsdf[(size_t) lag] = lag < currentMinLag ? 0.0f : valueAtAnyLag (lag);
}

float NsdfPitchSearch::valueAtAnyLag (int lag) const noexcept
{
    const double r = autocorrelation[(size_t) lag];
    const double m = squares[(size_t) (windowSize - lag)] + (squares[windowSize] - squares[(size_t) lag]);
    return m <= 1e-12 ? 0.0f : (float) (2.0 * r / m);
}

float NsdfPitchSearch::nsdfNear (int lag, int radius) const noexcept
{
    float best = 0.0f;
    for (int t = lag - radius; t <= lag + radius; ++t)
    {
        if (t < currentMinLag || t >= 992)
            continue;
        best = std::max (best, t <= currentMaxLag ? nsdf[(size_t) t] : valueAtAnyLag (t));
    }
    return best;
}

int NsdfPitchSearch::findKeyMaxima (std::array<KeyMaximum, maxKeyMaxima>& keys) const noexcept
{
    int count = 0;
    int t = currentMinLag;
    while (t <= currentMaxLag && count < maxKeyMaxima)
    {
        while (t <= currentMaxLag && nsdf[(size_t) t] <= 0.0f)
            ++t;
        if (t > currentMaxLag)
            break;
        KeyMaximum key { t, nsdf[(size_t) t] };
        while (t <= currentMaxLag && nsdf[(size_t) t] > 0.0f)
        {
            // Equal values keep the first lag. The FFT's rounding (a few 1e-7) must not turn a flat
            // run, such as a DC offset gives, into a maximum somewhere inside it.
            if (nsdf[(size_t) t] > key.value + 1e-6f)
                key = { t, nsdf[(size_t) t] };
            ++t;
        }
        keys[(size_t) count++] = key;
    }
    return count;
}

std::pair<double, double> NsdfPitchSearch::powersAt (const float* x, double rate, double hzA, double hzB) const noexcept
{
    // Two frequencies of the tapered buffer (Goertzel), side by side: each recurrence waits on its
    // own last step, so the second costs almost nothing beside the first. The search asks for a
    // pair or two in a frame at most, far cheaper than a transform of its own.
    const double ca = 2.0 * std::cos (2.0 * juce::MathConstants<double>::pi * hzA / rate);
    const double cb = 2.0 * std::cos (2.0 * juce::MathConstants<double>::pi * hzB / rate);
    double a1 = 0.0, a2 = 0.0, b1 = 0.0, b2 = 0.0;
    for (int n = 0; n < windowSize; ++n)
    {
        const double v = x[n] * taper[(size_t) n];
        const double a0 = v + ca * a1 - a2, b0 = v + cb * b1 - b2;
        a2 = a1;
        a1 = a0;
        b2 = b1;
        b1 = b0;
    }
    return { std::max (0.0, a1 * a1 + a2 * a2 - ca * a1 * a2), std::max (0.0, b1 * b1 + b2 * b2 - cb * b1 * b2) };
}

int NsdfPitchSearch::multipleOf (int shorter, int lag) noexcept
{
    // Within 3 % of the lag only one multiple of a maximum the rules consider (at most eight
    // periods in the lag) can fall, so the nearest decides.
    const double multiple = std::round ((double) lag / shorter);
    return std::abs (lag - multiple * shorter) <= 0.03 * lag ? (int) multiple : 0;
}

int NsdfPitchSearch::releaseSubharmonic (const std::array<KeyMaximum, maxKeyMaxima>& keys, int keyCount, int lag,
                                         float threshold, const float* x, double rate) const noexcept
{
    // A signal with period P is just as periodic at 2P, 3P and so on, so the bonus alone would hold on
    // to a multiple picked up while two notes overlapped in the window. A maximum at half the chosen
    // lag that is just as strong is the real period. At a third or less, any maximum that passes the
    // threshold is: a faint partial below the note (a sampled instrument's loop, a rough voice) can
    // make three periods repeat a little better than one, but what sounds is still the note, while
    // strong even partials make the octave above a real rival, which only a near tie decides.
    //
    // While an old note's release overlaps a new note's attack, a common multiple of both periods
    // (three periods of C5 are two of F4; or twice a note whose neighbour blurs its own period)
    // repeats better than either note, and the window's rivals score too low for the rules above. A period no partial
    // sounds at is no note, though: when the chosen period's own frequency carries no energy (50 dB
    // below the shorter maximum's frequency, where the taper's leakage cannot reach) the shorter
    // maximum is what sounds. A real weak fundamental (a violin's low notes, a voice through a thin
    // microphone) stays within about 35 dB of its octave, so such a note keeps its period.
    float chosenValue = 0.0f;
    for (int k = 0; k < keyCount; ++k)
        if (keys[(size_t) k].lag == lag)
            chosenValue = keys[(size_t) k].value;
    for (int k = 0; k < keyCount; ++k)
    {
        const auto& key = keys[(size_t) k];
        if (key.lag >= lag || key.value < std::min (threshold, minSoundingValue))
            continue;
        const int divisor = multipleOf (key.lag, lag);
        if (divisor < 2 || divisor > 8)
            continue;
        if (key.value >= threshold && (divisor > 2 || key.value >= 0.98f * chosenValue))
            return key.lag;
        const auto [own, shorter] = powersAt (x, rate, rate / lag, rate / key.lag);
        if (own < silentFundamental * shorter)
            return key.lag;
    }
    return lag;
}

int NsdfPitchSearch::leaveSubharmonicOfTwoNotes (const std::array<KeyMaximum, maxKeyMaxima>& keys, int keyCount,
                                                 int lag, const float* x, double rate) const noexcept
{
    // When a note changes, the old period fades under the threshold before the new one rises above
    // it, and the first strong maximum left can be twice or three times one of the two periods: that
    // note repeats there too, while the other spoils every shorter lag a little. The pitch read is
    // then an octave or more below what sounds, and its own frequency shows it: only leakage from the
    // notes beside it reaches there. With a second shorter maximum that does not divide the chosen
    // lag (the other note), a chosen frequency 10 dB under the dividing period's gives way to the
    // louder of the two shorter periods. With none, the dividing period must be new and the chosen
    // frequency 25 dB under it: a bowed attack's young fundamental lies some 20 dB under its octave,
    // and a leap down an octave onto a weak fundamental leaves the period just held dividing the new
    // one; both keep the new period. Steady notes never come here (the period near the previous one
    // wins), so a held weak fundamental is not in question.
    KeyMaximum divisor { 0, 0.0f }, rival { 0, 0.0f };
    for (int k = 0; k < keyCount; ++k)
    {
        const auto& key = keys[(size_t) k];
        if (key.value < minSoundingValue || key.lag >= lag)
            continue;
        const int multiple = multipleOf (key.lag, lag);
        const bool divides = multiple >= 1 && multiple <= 4;
        auto& slot = divides ? divisor : rival;
        if (key.value > slot.value)
            slot = key;
    }
    if (divisor.lag == 0)
        return lag;
    const auto [own, divisorPower] = powersAt (x, rate, rate / lag, rate / divisor.lag);
    if (rival.lag == 0)
    {
        const bool fresh = std::abs (divisor.lag - previousLag) > 0.03 * previousLag;
        return fresh && own < silentOwnFrequency * divisorPower ? divisor.lag : lag;
    }
    if (own >= subharmonicGap * divisorPower)
        return lag;
    const auto [rivalPower, unused] = powersAt (x, rate, rate / rival.lag, rate / rival.lag);
    juce::ignoreUnused (unused);
    return rivalPower > divisorPower ? rival.lag : divisor.lag;
}

NsdfPitchSearch::Result NsdfPitchSearch::search (const float* x, double rate) noexcept
{
    Result result;
    currentMinLag = std::max (2, (int) (rate / 1000.0));
    currentMaxLag = std::min (windowSize / 2, (int) (rate / 70.0));
    currentMaxLag = std::max (currentMaxLag, currentMinLag);
    computeFunction (x);

    float best = 0.0f;
    for (int lag = currentMinLag; lag <= currentMaxLag; ++lag)
        best = std::max (best, nsdf[(size_t) lag]);
    if (best < 0.25f)
    {
        countFrameWithoutPitch();
        return result;
    }

    const bool tracking = previousLag >= 1 && withoutPitch <= 8;
    const float threshold = (tracking ? 0.85f : 0.96f) * best;

    std::array<KeyMaximum, maxKeyMaxima> keys;
    const int keyCount = findKeyMaxima (keys);

    // While tracking, a maximum near the previous period gets a bonus. When none is near (the
    // singer moved to another note), every multiple of the new period scores about the same, and
    // taking the highest of them would lock onto a sub-harmonic: the first strong maximum is the
    // period then, as it is for a fresh start.
    int lag = 0;
    if (tracking)
    {
        double bestScore = -1.0;
        bool anyNear = false;
        for (int k = 0; k < keyCount; ++k)
        {
            const auto& key = keys[(size_t) k];
            if (key.value < threshold)
                continue;
            const bool near = std::abs (std::log2 ((double) key.lag / previousLag)) < 0.13;
            anyNear = anyNear || near;
            const double score = key.value + (near ? 0.35 : 0.0);
            if (score > bestScore)
            {
                bestScore = score;
                lag = key.lag;
            }
        }
        if (! anyNear)
            lag = 0;
        else
            lag = releaseSubharmonic (keys, keyCount, lag, threshold, x, rate);
    }
    if (lag == 0)
    {
        for (int k = 0; k < keyCount && lag == 0; ++k)
            if (keys[(size_t) k].value >= threshold)
                lag = keys[(size_t) k].lag;
        // The first strong maximum can itself be the common period of two overlapping notes, and
        // the bonus would hold on to it from here on.
        if (lag > 0)
            lag = releaseSubharmonic (keys, keyCount, lag, threshold, x, rate);
        if (lag > 0 && tracking)
            lag = leaveSubharmonicOfTwoNotes (keys, keyCount, lag, x, rate);
    }

    if (! (lag > currentMinLag && lag < currentMaxLag))
    {
        countFrameWithoutPitch();
        return result;
    }

    // Octave guard: in the first frames after a fresh start, a jump to a much shorter period is
    // more likely an overtone than a real leap, so a strong maximum nearer the anchor wins.
    if (! tracking)
    {
        anchorLag = lag;
        framesSinceAnchor = 0;
    }
    else
    {
        ++framesSinceAnchor;
        if (framesSinceAnchor < 4 && anchorLag > 0 && withoutPitch == 0 && (double) anchorLag / lag > 1.5)
        {
            KeyMaximum guarded { 0, -1.0f };
            for (int k = 0; k < keyCount; ++k)
            {
                const auto& key = keys[(size_t) k];
                if (key.value >= 0.8f * best && key.lag > lag && key.lag < 2 * anchorLag && key.value > guarded.value)
                    guarded = key;
            }
            if (guarded.lag > 0)
                lag = guarded.lag;
        }
    }

    previousLag = lag;
    withoutPitch = 0;
    result.accepted = true;
    result.lag = lag;
    result.confidence = std::clamp (nsdf[(size_t) lag], 0.0f, 1.0f);

    const double a = nsdfAt (lag - 1), b = nsdf[(size_t) lag], c = nsdfAt (lag + 1);
    const double curvature = a - 2.0 * b + c;
    const double offset = std::abs (curvature) <= 1e-9 ? 0.0 : std::clamp (0.5 * (a - c) / curvature, -0.5, 0.5);
    result.pitch = (float) (69.0 + 12.0 * std::log2 (rate / (lag + offset) / 440.0));
    return result;
}
} // namespace glimmerkey::voice
