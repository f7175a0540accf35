#include "instruments/synth/FactoryWavetables.h"

#include "instruments/synth/HarmonicShapes.h"
#include "instruments/synth/ParallelFrames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace glimmerkey::instruments
{
namespace
{
using harmonics::pi;
constexpr int numFrames = FactoryWavetables::framesPerTable;
constexpr int maxHarmonic = 256;

/** Writes harmonic n of amplitude a and phase p into a spectrum so that the inverse transform
    gives a sin (2 pi n t + p). */
void setHarmonic (Wavetable::Spectrum& spectrum, int n, double a, double p)
{
    if (a == 0.0)
        return;
    const std::complex<float> bin ((float) (1024.0 * a * std::sin (p)), (float) (-1024.0 * a * std::cos (p)));
    spectrum[(size_t) n] = bin;
    spectrum[(size_t) (Wavetable::frameSize - n)] = std::conj (bin);
}

/** A spectral recipe: amplitude of harmonic n (1..256) in frame position x (0..1), phase 0. */
template <typename Amplitude>
std::shared_ptr<Wavetable> fromAmplitudes (const char* name, const Amplitude& amplitude)
{
    std::vector<Wavetable::Spectrum> spectra (numFrames, Wavetable::Spectrum (Wavetable::frameSize));
    for (int i = 0; i < numFrames; ++i)
    {
        const double x = i / 63.0;
        for (int n = 1; n <= maxHarmonic; ++n)
            setHarmonic (spectra[(size_t) i], n, amplitude (n, x), 0.0);
    }
    return Wavetable::fromSpectra (spectra, name);
}

/** std::floor for the cycle counts the recipes use (far inside +-2^52): the same value, inline,
    where the library call would be most of a point's cost on a build for plain x86-64. */
inline double cycleFloor (double c) noexcept
{
    const double t = (double) (long long) c;
    return t > c ? t - 1.0 : t;
}

/** The points of a cycle at which a time-domain recipe is evaluated: 8 per sample (their mean is
    the sample), with sin (2 pi m t) of each from one table. */
class CyclePoints
{
public:
    static constexpr int count = 8 * Wavetable::frameSize;

    CyclePoints() : sines ((size_t) count)
    {
        for (int j = 0; j < count; ++j)
            sines[(size_t) j] = std::sin (2.0 * pi * j / count);
    }

    /** Built once and kept: every time-domain recipe reads the same table. */
    static const CyclePoints& get()
    {
        static const CyclePoints points;
        return points;
    }

    static double time (int j) noexcept { return (double) j / count; }
    /** sin (2 pi m t) at point j, for a whole multiple m. */
    double sine (int j, int m = 1) const noexcept { return sines[(size_t) ((m * j) & (count - 1))]; }
    /** cos (2 pi m t) at point j. */
    double cosine (int j, int m = 1) const noexcept { return sines[(size_t) ((m * j + count / 4) & (count - 1))]; }
    /** sin (2 pi c) for any c, read linearly between the table's points: within 2e-8 of the exact
        value, below what the float samples keep, at a fraction of a library call's cost. */
    double sineOfCycles (double c) const noexcept
    {
        const double q = (c - cycleFloor (c)) * count;
        const int i = std::min ((int) q, count - 1);
        const double a = sines[(size_t) i], b = sines[(size_t) ((i + 1) & (count - 1))];
        return a + (b - a) * (q - i);
    }

private:
    std::vector<double> sines;
};

/** tanh on -12..12 (all a soft-clip frame needs), read linearly from a table: within 2e-8. */
class TanhTable
{
public:
    TanhTable() : values ((size_t) size + 1)
    {
        for (int i = 0; i <= size; ++i)
            values[(size_t) i] = std::tanh (-range + 2.0 * range * i / size);
    }
    /** Built once and kept (131,073 tanh calls cost more than a Soft Clip table's own work). */
    static const TanhTable& get()
    {
        static const TanhTable table;
        return table;
    }

    double operator() (double y) const noexcept
    {
        const double q = (std::clamp (y, -range, range) + range) * (size / (2.0 * range));
        const int i = std::min ((int) q, size - 1);
        return values[(size_t) i] + (values[(size_t) i + 1] - values[(size_t) i]) * (q - i);
    }

private:
    static constexpr int size = 1 << 17;
    static constexpr double range = 12.0;
    std::vector<double> values;
};

/** A time-domain recipe: `frameAt (x)` gives the wave of frame position x as a function of the
    point j of the cycle (work that depends on x alone is done once per frame). */
template <typename FrameMaker>
std::shared_ptr<Wavetable> fromWaveform (const char* name, const FrameMaker& frameAt)
{
    constexpr int N = Wavetable::frameSize;
    const auto& points = CyclePoints::get();
    std::vector<float> samples ((size_t) numFrames * N);
    // Frames are independent, and the recipes' per-point work is most of a table's build.
    ParallelFrames::run (numFrames, [&] (int begin, int end) {
        for (int i = begin; i < end; ++i)
        {
            const auto wave = frameAt (i / 63.0);
            for (int k = 0; k < N; ++k)
            {
                double sum = 0.0;
                for (int m = 0; m < 8; ++m)
                    sum += wave (points, 8 * k + m);
                samples[(size_t) i * N + (size_t) k] = (float) (sum / 8.0);
            }
        }
    });
    return Wavetable::fromSampleFrames (samples.data(), samples.size(), name);
}

/** Splits x into a segment index below `segments` and the position u inside it. */
void segment (double x, int segments, int& index, double& u)
{
    const double e = segments * x;
    index = std::min ((int) std::floor (e), segments - 1);
    u = e - index;
}

double scatterRandom (int n, int c)
{
    const uint32_t d = ((uint32_t) n * 19349663u) ^ ((uint32_t) c * 73856093u);
    const uint32_t e = ((d ^ ((d ^ 0x5bd1e995u) >> 13)) ^ 0x5bd1e995u) * 0x5bd1e995u;
    return ((e ^ (e >> 15)) & 0xFFFFu) / 65535.0;
}

double sine (double t) { return std::sin (2.0 * pi * t); }

std::shared_ptr<Wavetable> pulseWidth()
{
    std::vector<Wavetable::Spectrum> spectra (numFrames, Wavetable::Spectrum (Wavetable::frameSize));
    for (int i = 0; i < numFrames; ++i)
    {
        const double w = 0.5 - 0.47 * (i / 63.0);
        for (int n = 1; n <= maxHarmonic; ++n)
            setHarmonic (spectra[(size_t) i], n, std::sin (n * pi * w) / n, pi / 2.0 - n * pi * w);
    }
    return Wavetable::fromSpectra (spectra, FactoryWavetables::name (1));
}

std::shared_ptr<Wavetable> shapeSteps()
{
    auto table = fromAmplitudes (FactoryWavetables::name (9),
                                 [] (int n, double x) { return harmonics::shape ((int) std::floor (4.0 * std::round (x * 63.0) / 64.0), n); });
    // The raw frames keep the plain shapes.
    constexpr int N = Wavetable::frameSize;
    auto& raw = table->rawFrames();
    for (int i = 0; i < numFrames; ++i)
        for (int k = 0; k < N; ++k)
        {
            const double t = (double) k / N;
            double v;
            switch (i / 16)
            {
                case 0: v = sine (t); break;
                case 1: v = t < 0.25 ? 4.0 * t : (t < 0.75 ? 2.0 - 4.0 * t : 4.0 * t - 4.0); break;
                case 2: v = t < 0.5 ? 2.0 * t : 2.0 * t - 2.0; break;
                default: v = t < 0.5 ? 1.0 : -1.0; break;
            }
            raw[(size_t) i * N + (size_t) k] = (float) v;
        }
    return table;
}

std::shared_ptr<Wavetable> buildKind (int kind)
{
    const char* name = FactoryWavetables::name (kind);
    switch (kind)
    {
        case 0:
            return fromAmplitudes (name, [] (int n, double x) {
                int f; double u;
                segment (x, 3, f, u);
                return harmonics::shape (f + 1, n) * u + harmonics::shape (f, n) * (1.0 - u);
            });
        case 1: return pulseWidth();
        case 2:
            return fromAmplitudes (name, [] (int n, double x) {
                const double d = std::pow (256.0, x);
                const double g = n <= d ? 1.0 : (n < d + 1.0 ? d + 1.0 - n : 0.0);
                return harmonics::saw (n) * g;
            });
        case 3:
            return fromWaveform (name, [] (double x) {
                return [r = 1.0 + 7.0 * x] (const CyclePoints&, int j) {
                    const double p = r * CyclePoints::time (j);
                    return 2.0 * (p - cycleFloor (p)) - 1.0;
                };
            });
        case 4:
            return fromWaveform (name, [] (double x) {
                return [x] (const CyclePoints& c, int j) {
                    return c.sineOfCycles (CyclePoints::time (j) + 7.0 * x * c.sine (j, 3) / (2.0 * pi));
                };
            });
        case 5:
            return fromWaveform (name, [] (double x) {
                return [x] (const CyclePoints& c, int j) { return c.sineOfCycles ((1.0 + 7.0 * x) / 4.0 * c.sine (j)); };
            });
        case 6:
            return fromAmplitudes (name, [] (int n, double x) {
                static constexpr double V[5][3] = { { 800, 1150, 2900 }, { 400, 1600, 2700 }, { 300, 2300, 3000 },
                                                    { 450, 800, 2830 },  { 325, 700, 2530 } };
                int m; double u;
                segment (x, 4, m, u);
                static constexpr double weight[3] = { 1.0, 0.6, 0.3 };
                double sum = 0.0;
                for (int g = 0; g < 3; ++g)
                {
                    const double F = V[m][g] * (1.0 - u) + V[m + 1][g] * u;
                    const double q = (110.0 * n - F) / (40.0 * g + 90.0);
                    sum += weight[g] / (1.0 + q * q);
                }
                return harmonics::saw (n) * sum;
            });
        case 7:
            return fromWaveform (name, [] (double x) {
                return [d = std::round (64.0 * std::pow (0.046875, x))] (const CyclePoints& c, int j) {
                    return std::round (d * c.sine (j)) / d;
                };
            });
        case 8:
            return fromAmplitudes (name, [] (int n, double x) {
                if ((n & 1) != 0)
                    return ((1.0 - x) + (n == 1 ? x : 0.0)) / n;
                return x / n;
            });
        case 9: return shapeSteps();
        case 10:
            return fromWaveform (name, [] (double x) {
                return [d = 0.5 - 0.47 * x] (const CyclePoints& c, int j) {
                    const double t = CyclePoints::time (j);
                    return c.sineOfCycles (t < d ? 0.5 * t / d : 0.5 + 0.5 * (t - d) / (1.0 - d));
                };
            });
        case 11:
            return fromAmplitudes (name, [] (int n, double x) {
                static constexpr int slotHarmonic[6] = { 1, 2, 3, 4, 6, 8 };
                static constexpr double D[5][6] = { { 1, 0, 0, 0, 0, 0 },         { 1, 0.8, 0, 0.5, 0, 0 },
                                                    { 1, 0.8, 0.6, 0.6, 0.3, 0.2 }, { 1, 0.5, 0.8, 0.3, 0.6, 0.6 },
                                                    { 1, 1, 1, 1, 1, 1 } };
                int m; double u;
                segment (x, 4, m, u);
                for (int slot = 0; slot < 6; ++slot)
                    if (slotHarmonic[slot] == n)
                        return 0.5 * (D[m][slot] * (1.0 - u) + D[m + 1][slot] * u);
                return 0.0;
            });
        case 12:
            return fromAmplitudes (name, [] (int n, double x) {
                const double c = std::pow (20.0, x);
                const double q = (110.0 * n - 200.0 * c) / (24.0 * c + 60.0);
                return harmonics::saw (n) * (1.0 / (1.0 + q * q) + 0.15);
            });
        case 13:
        {
            const auto& tanh = TanhTable::get();
            return fromWaveform (name, [&tanh] (double x) {
                const double k = 1.0 + 11.0 * x * x;
                return [&tanh, k, norm = 1.0 / std::tanh (k)] (const CyclePoints& c, int j) { return tanh (k * c.sine (j)) * norm; };
            });
        }
        case 14:
            return fromWaveform (name, [] (double x) {
                const double r = 1.0 + 7.0 * x;
                return [u = r - std::floor (r), m = (int) std::floor (r)] (const CyclePoints& c, int j) {
                    // sin (a + 0.5) = sin a cos 0.5 + cos a sin 0.5, with a a whole multiple of the cycle
                    const auto shifted = [&] (int multiple) {
                        return c.sine (j, multiple) * std::cos (0.5) + c.cosine (j, multiple) * std::sin (0.5);
                    };
                    return (u * shifted (m + 1) + (1.0 - u) * shifted (m)) * c.sine (j);
                };
            });
        case 15: return fromAmplitudes (name, [] (int n, double x) { return 1.0 / std::pow ((double) n, 2.0 - 1.5 * x); });
        case 16:
            return fromAmplitudes (name, [] (int n, double x) {
                if (n == 1)
                    return 1.0;
                int c; double u;
                segment (x, 3, c, u);
                return (scatterRandom (n, c) * (1.0 - u) + scatterRandom (n, c + 1) * u) / std::sqrt ((double) n);
            });
        default:
            return fromWaveform (name, [] (double x) {
                return [x] (const CyclePoints& c, int j) {
                    const double s = c.sine (j), h = std::max (s, 0.0) - 1.0 / pi;
                    if (x < 0.5)
                        return (1.0 - 2.0 * x) * s + 4.0 * x * h;
                    return 2.0 * (2.0 * x - 1.0) * (std::abs (s) - 2.0 / pi) + 2.0 * (2.0 - 2.0 * x) * h;
                };
            });
    }
}
} // namespace

const char* FactoryWavetables::name (int kind) noexcept
{
    static const char* const names[count] = { "Shape Morph", "Pulse Width", "Harmonic Build", "Sync Sweep",
                                              "FM Bell",     "Wavefold",    "Vowel",          "Bit Steps",
                                              "Odd to Even", "Shape Steps", "Phase Bend",     "Drawbars",
                                              "Formant Sweep", "Soft Clip", "Ring Mod",       "Tilt",
                                              "Scatter",     "Rectify" };
    return names[std::clamp (kind, 0, count - 1)];
}

std::shared_ptr<Wavetable> FactoryWavetables::build (int kind)
{
    return buildKind (std::clamp (kind, 0, count - 1));
}

std::shared_ptr<const Wavetable> FactoryWavetables::get (int kind)
{
    kind = std::clamp (kind, 0, count - 1);
    static std::mutex mutex;
    static std::array<std::weak_ptr<const Wavetable>, count> shared;
    const std::lock_guard<std::mutex> lock (mutex);
    if (auto table = shared[(size_t) kind].lock())
        return table;
    std::shared_ptr<const Wavetable> table = build (kind);
    shared[(size_t) kind] = table;
    return table;
}
} // namespace glimmerkey::instruments
