#include "instruments/synth/Wavetable.h"

#include "instruments/synth/WavetableFft.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace glimmerkey::instruments
{
namespace
{
float* allocateFrames (int frames)
{
    const size_t bytes = (size_t) frames * Wavetable::frameStride * sizeof (float);
    auto* p = static_cast<float*> (std::aligned_alloc (32, bytes));
    if (p == nullptr)
        throw std::bad_alloc();
    std::memset (p, 0, bytes);
    return p;
}

/** The harmonic count a pass keeps: 1023 for the raw pass (-1), 256 >> L for level L. */
int passHarmonics (int pass) noexcept
{
    return pass < 0 ? WavetableFft::maxBin : 256 >> pass;
}
} // namespace

void Wavetable::AlignedFree::operator() (float* p) const noexcept
{
    std::free (p);
}

Wavetable::Wavetable() : Wavetable (1, {}) {}

Wavetable::Wavetable (int frameCount, juce::String tableName)
    : name (std::move (tableName)), frames (std::clamp (frameCount, 1, maxFrames)), data (allocateFrames (frames))
{
}

std::shared_ptr<Wavetable> Wavetable::fromSpectra (const std::vector<Spectrum>& spectra, const juce::String& tableName)
{
    return build (spectra, tableName, nullptr);
}

std::shared_ptr<Wavetable> Wavetable::build (const std::vector<Spectrum>& spectra, const juce::String& tableName,
                                             const float* samples)
{
    const int count = std::clamp ((int) spectra.size(), 1, maxFrames);
    auto table = std::make_shared<Wavetable> (count, tableName);
    table->raw.assign ((size_t) count * frameSize, 0.0f);
    WavetableFft fft;

    for (int f = 0; f < (int) spectra.size() && f < count; ++f)
    {
        const auto& spectrum = spectra[(size_t) f];
        if (f > 0 && spectrum == spectra[(size_t) f - 1])
        {
            // Recipes that hold a shape for several frames: one transform serves them all.
            std::memcpy (table->level (f, 0) - guard, table->level (f - 1, 0) - guard, frameStride * sizeof (float));
            std::memcpy (table->raw.data() + (size_t) f * frameSize, table->raw.data() + (size_t) (f - 1) * frameSize,
                         frameSize * sizeof (float));
            continue;
        }
        const int available = std::min ((int) spectrum.size() - 1, WavetableFft::maxBin);
        if (available < 1)
            continue;
        const auto* bins = spectrum.data() + 1; // bins[0] is harmonic 1

        // The highest harmonic present: every pass that keeps at least that many is the same signal.
        int top = 0;
        for (int n = available; n >= 1; --n)
            if (bins[n - 1] != std::complex<float> {})
            {
                top = n;
                break;
            }
        if (top == 0)
            continue; // silent frame: the zeroed levels stand

        // Passes: -1 raw, then levels 0..7. Distinct ones are transformed two at a time.
        float* outputs[9];
        outputs[0] = table->raw.data() + (size_t) f * frameSize;
        for (int L = 0; L < numLevels; ++L)
            outputs[L + 1] = table->level (f, L);

        std::vector<int> distinct;
        std::vector<int> sourceOf (9, -1);
        if (samples != nullptr)
        {
            // The raw pass keeps harmonics 1..1023: the frame itself less its DC and Nyquist parts.
            const float* x = samples + (size_t) f * frameSize;
            const float mean = spectrum[0].real() / frameSize, nyquist = spectrum[frameSize / 2].real() / frameSize;
            for (int k = 0; k < frameSize; ++k)
                outputs[0][k] = x[k] - mean - ((k & 1) != 0 ? -nyquist : nyquist);
        }
        for (int p = samples != nullptr ? 1 : 0; p < 9; ++p)
        {
            const int kept = std::min (passHarmonics (p - 1), top);
            int same = -1;
            for (int d : distinct)
                if (std::min (passHarmonics (d - 1), top) == kept)
                    same = d;
            if (same >= 0)
                sourceOf[(size_t) p] = same;
            else
                distinct.push_back (p);
        }
        for (size_t i = 0; i < distinct.size(); i += 2)
        {
            const int pa = distinct[i];
            const int pb = i + 1 < distinct.size() ? distinct[i + 1] : -1;
            fft.inversePair (bins, std::min (passHarmonics (pa - 1), available), outputs[pa],
                             bins, pb >= 0 ? std::min (passHarmonics (pb - 1), available) : 0,
                             pb >= 0 ? outputs[pb] : nullptr);
        }
        for (int p = 0; p < 9; ++p)
            if (sourceOf[(size_t) p] >= 0)
                std::memcpy (outputs[p], outputs[sourceOf[(size_t) p]], frameSize * sizeof (float));
    }

    float peak = 0.0f;
    for (int f = 0; f < count; ++f)
        for (int L = 0; L < numLevels; ++L)
        {
            const float* s = table->level (f, L);
            for (int k = 0; k < frameSize; ++k)
                peak = std::max (peak, std::abs (s[k]));
        }
    if (peak > 0.0f)
    {
        for (int f = 0; f < count; ++f)
            for (int L = 0; L < numLevels; ++L)
            {
                float* s = table->level (f, L);
                for (int k = 0; k < frameSize; ++k)
                    s[k] /= peak;
            }
        for (auto& s : table->raw)
            s /= peak;
    }
    table->finishGuards();
    return table;
}

std::shared_ptr<Wavetable> Wavetable::fromSampleFrames (const float* samples, size_t count, const juce::String& tableName)
{
    const int frameCount = std::clamp ((int) std::min<size_t> (count / frameSize, (size_t) maxFrames), 1, maxFrames);
    std::vector<Spectrum> spectra ((size_t) frameCount, Spectrum ((size_t) frameSize));
    if (count < (size_t) frameSize)
        return build (spectra, tableName, nullptr);

    WavetableFft fft;
    for (int f = 0; f < frameCount; f += 2)
    {
        const bool pair = f + 1 < frameCount;
        fft.forwardPair (samples + (size_t) f * frameSize, spectra[(size_t) f].data(),
                         pair ? samples + (size_t) (f + 1) * frameSize : nullptr,
                         pair ? spectra[(size_t) f + 1].data() : nullptr);
    }
    return build (spectra, tableName, samples);
}

int Wavetable::mipLevelForIncrement (double increment) noexcept
{
    if (! (increment > 0.0))
        return 0;
    const double h = 0.5 / increment;
    int levelIndex = 0;
    for (double limit = 256.0; levelIndex < numLevels - 1 && h < limit; limit *= 0.5)
        ++levelIndex;
    return levelIndex;
}

float Wavetable::readCubic (const float* s, double phase) noexcept
{
    const double q = (phase - std::floor (phase)) * frameSize;
    const int k = std::min ((int) q, frameSize - 1);
    const float t = (float) (q - k);
    const float ym1 = s[k - 1], y0 = s[k], y1 = s[k + 1], y2 = s[k + 2];
    return ((((y0 - y1) * 1.5f + (y2 - ym1) * 0.5f) * t + (ym1 - 2.5f * y0 + 2.0f * y1 - 0.5f * y2)) * t
            + (y1 - ym1) * 0.5f) * t + y0;
}

float Wavetable::readFrameCubic (double phase, int levelIndex) const noexcept
{
    if (! std::isfinite (phase))
        return 0.0f;
    return readCubic (level (0, std::clamp (levelIndex, 0, numLevels - 1)), phase);
}

void Wavetable::normalise() noexcept
{
    float peak = 0.0f;
    const float* top = level (0, 0);
    for (int k = 0; k < frameSize; ++k)
        peak = std::max (peak, std::abs (top[k]));
    if (peak > 0.0f)
        for (int L = 0; L < numLevels; ++L)
        {
            float* s = level (0, L);
            for (int k = 0; k < frameSize; ++k)
                s[k] /= peak;
        }
    finishGuards();
}

void Wavetable::finishGuards() noexcept
{
    for (int f = 0; f < frames; ++f)
        for (int L = 0; L < numLevels; ++L)
        {
            float* s = level (f, L);
            for (int g = 1; g <= guard; ++g)
                s[-g] = s[frameSize - g];
            for (int g = 0; g < guard; ++g)
                s[frameSize + g] = s[g];
        }
}
} // namespace glimmerkey::instruments
