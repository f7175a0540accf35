#include "instruments/synth/Wavetable.h"

#include "instruments/synth/ParallelFrames.h"
#include "instruments/synth/WavetableFft.h"
#include "platform/Avx2Clones.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace glimmerkey::instruments
{
namespace
{
uint64_t nextWavetableSerial() noexcept
{
    static std::atomic<uint64_t> last { 0 };
    return last.fetch_add (1, std::memory_order_relaxed) + 1;
}

float* allocateFrames (int frames, bool zeroed)
{
    const size_t bytes = (size_t) frames * Wavetable::frameStride * sizeof (float);
    auto* p = static_cast<float*> (std::aligned_alloc (32, bytes));
    if (p == nullptr)
        throw std::bad_alloc();
    if (zeroed)
        std::memset (p, 0, bytes);
    return p;
}

/** Level 4 keeps 16 harmonics; it and the three levels above are summed directly from the
    harmonics, which costs less than the two transforms they would otherwise take. */
constexpr int firstDirectLevel = 4;
constexpr int directHarmonics = 256 >> firstDirectLevel;

/** cos and sin (2 pi n k / 2048) of harmonics 1..16, one contiguous row each, so adding a
    harmonic to a level is a plain loop the compiler vectorises. */
class HarmonicRows
{
public:
    HarmonicRows() : cosines ((size_t) directHarmonics * Wavetable::frameSize), sines (cosines.size())
    {
        constexpr int N = Wavetable::frameSize;
        for (int n = 1; n <= directHarmonics; ++n)
            for (int k = 0; k < N; ++k)
            {
                const double angle = 2.0 * juce::MathConstants<double>::pi * (double) ((n * k) % N) / N;
                cosines[(size_t) (n - 1) * N + (size_t) k] = (float) std::cos (angle);
                sines[(size_t) (n - 1) * N + (size_t) k] = (float) std::sin (angle);
            }
    }

    static const HarmonicRows& get()
    {
        static const HarmonicRows rows;
        return rows;
    }

    /** Adds harmonics first..last of a spectrum (bins[0] is harmonic 1, the inverse transform's
        scaling) to a level. */
    GK_AVX2_CLONES void add (const std::complex<float>* bins, int first, int last, float* out) const noexcept
    {
        constexpr int N = Wavetable::frameSize;
        // bin n and its mirror give (2 / N) (re cos - im sin). Summed a block of samples at a
        // time so each output sample is stored once, not once per harmonic.
        constexpr int block = 16;
        if (first > last)
            return;
        for (int k0 = 0; k0 < N; k0 += block)
        {
            float sum[block] = {};
            for (int n = first; n <= last; ++n)
            {
                const float a = bins[n - 1].real() * (2.0f / N), b = -bins[n - 1].imag() * (2.0f / N);
                const float* c = cosines.data() + (size_t) (n - 1) * N + k0;
                const float* s = sines.data() + (size_t) (n - 1) * N + k0;
                for (int j = 0; j < block; ++j)
                    sum[j] += a * c[j] + b * s[j];
            }
            for (int j = 0; j < block; ++j)
                out[k0 + j] += sum[j];
        }
    }

private:
    std::vector<float> cosines, sines;
};

/** The largest magnitude of n samples, on JUCE's vectorised search. */
float peakOf (const float* s, int n) noexcept
{
    const auto range = juce::FloatVectorOperations::findMinAndMax (s, n);
    return std::max (-range.getStart(), range.getEnd());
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

Wavetable::Wavetable (int frameCount, juce::String tableName) : Wavetable (frameCount, std::move (tableName), true) {}

Wavetable::Wavetable (int frameCount, juce::String tableName, bool zeroed)
    : name (std::move (tableName)), frames (std::clamp (frameCount, 1, maxFrames)), serialNumber (nextWavetableSerial()),
      data (allocateFrames (frames, zeroed))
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
    // Every level of a sounding frame is written below; only silent frames are cleared.
    std::shared_ptr<Wavetable> table (new Wavetable (count, tableName, false));
    table->raw.assign ((size_t) count * frameSize, 0.0f);
    const auto& rows = HarmonicRows::get();

    // A frame whose spectrum repeats the one before is copied once all frames are built: recipes
    // that hold a shape for several frames build it once.
    std::vector<char> repeats ((size_t) count, 0);
    for (int f = 1; f < std::min (count, (int) spectra.size()); ++f)
        repeats[(size_t) f] = spectra[(size_t) f] == spectra[(size_t) f - 1] ? 1 : 0;

    const auto buildFrame = [&] (int f, WavetableFft& fft) {
        const auto silence = [&] { std::memset (table->level (f, 0) - guard, 0, frameStride * sizeof (float)); };
        if (f >= (int) spectra.size())
        {
            silence();
            return;
        }
        if (repeats[(size_t) f] != 0)
            return;
        const auto& spectrum = spectra[(size_t) f];
        const int available = std::min ((int) spectrum.size() - 1, WavetableFft::maxBin);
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
        {
            silence(); // silent frame
            return;
        }

        // The low levels, from the top one down: each is the one above plus its extra harmonics.
        for (int L = numLevels - 1, done = 0; L >= firstDirectLevel; --L)
        {
            float* out = table->level (f, L);
            if (L == numLevels - 1)
                std::fill (out, out + frameSize, 0.0f);
            else
                std::memcpy (out, table->level (f, L + 1), frameSize * sizeof (float));
            const int kept = std::min (passHarmonics (L), top);
            rows.add (bins, done + 1, kept, out);
            done = kept;
        }

        // The other passes by transform: -1 raw, then levels 0..3. Distinct ones go two at a time.
        constexpr int numPasses = firstDirectLevel + 1;
        float* outputs[numPasses];
        outputs[0] = table->raw.data() + (size_t) f * frameSize;
        for (int L = 0; L < firstDirectLevel; ++L)
            outputs[L + 1] = table->level (f, L);

        if (samples != nullptr)
        {
            // The raw pass keeps harmonics 1..1023: the frame itself less its DC and Nyquist parts.
            const float* x = samples + (size_t) f * frameSize;
            const float mean = spectrum[0].real() / frameSize, nyquist = spectrum[frameSize / 2].real() / frameSize;
            for (int k = 0; k < frameSize; ++k)
                outputs[0][k] = x[k] - mean - ((k & 1) != 0 ? -nyquist : nyquist);
        }
        int distinct[numPasses];
        int numDistinct = 0;
        const float* sourceOf[numPasses] = {};
        for (int p = samples != nullptr ? 1 : 0; p < numPasses; ++p)
        {
            const int kept = std::min (passHarmonics (p - 1), top);
            if (kept <= directHarmonics)
            {
                sourceOf[p] = table->level (f, firstDirectLevel); // all of the frame's harmonics
                continue;
            }
            for (int i = 0; i < numDistinct; ++i)
                if (std::min (passHarmonics (distinct[i] - 1), top) == kept)
                    sourceOf[p] = outputs[distinct[i]];
            if (sourceOf[p] == nullptr)
                distinct[numDistinct++] = p;
        }
        for (int i = 0; i < numDistinct; i += 2)
        {
            const int pa = distinct[i];
            const int pb = i + 1 < numDistinct ? distinct[i + 1] : -1;
            fft.inversePair (bins, std::min (passHarmonics (pa - 1), available), outputs[pa],
                             bins, pb >= 0 ? std::min (passHarmonics (pb - 1), available) : 0,
                             pb >= 0 ? outputs[pb] : nullptr);
        }
        for (int p = 0; p < numPasses; ++p)
            if (sourceOf[p] != nullptr)
                std::memcpy (outputs[p], sourceOf[p], frameSize * sizeof (float));
    };

    // Frames are independent: each range of them is built on its own thread with its own transform.
    ParallelFrames::run (count, [&] (int begin, int end) {
        WavetableFft fft;
        for (int f = begin; f < end; ++f)
            buildFrame (f, fft);
    });
    for (int f = 1; f < count; ++f)
        if (repeats[(size_t) f] != 0)
        {
            std::memcpy (table->level (f, 0) - guard, table->level (f - 1, 0) - guard, frameStride * sizeof (float));
            std::memcpy (table->raw.data() + (size_t) f * frameSize, table->raw.data() + (size_t) (f - 1) * frameSize,
                         frameSize * sizeof (float));
        }

    float peak = 0.0f;
    for (int f = 0; f < count; ++f)
        for (int L = 0; L < numLevels; ++L)
            peak = std::max (peak, peakOf (table->level (f, L), frameSize));
    table->finishGuards();
    if (peak > 0.0f)
    {
        // One pass over the whole block, guards included: they scale with the cycle they copy.
        juce::FloatVectorOperations::multiply (table->data.get(), 1.0f / peak, count * frameStride);
        juce::FloatVectorOperations::multiply (table->raw.data(), 1.0f / peak, (int) table->raw.size());
    }
    return table;
}

std::shared_ptr<Wavetable> Wavetable::fromSampleFrames (const float* samples, size_t count, const juce::String& tableName)
{
    const int frameCount = std::clamp ((int) std::min<size_t> (count / frameSize, (size_t) maxFrames), 1, maxFrames);
    std::vector<Spectrum> spectra ((size_t) frameCount, Spectrum ((size_t) frameSize));
    if (count < (size_t) frameSize)
        return build (spectra, tableName, nullptr);

    // Two frames to a transform, the pairs spread over worker threads.
    ParallelFrames::run ((frameCount + 1) / 2, [&] (int begin, int end) {
        WavetableFft fft;
        for (int f = 2 * begin; f < std::min (2 * end, frameCount); f += 2)
        {
            const bool pair = f + 1 < frameCount;
            fft.forwardPair (samples + (size_t) f * frameSize, spectra[(size_t) f].data(),
                             pair ? samples + (size_t) (f + 1) * frameSize : nullptr,
                             pair ? spectra[(size_t) f + 1].data() : nullptr);
        }
    });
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
