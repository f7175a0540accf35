#include "instruments/synth/OscLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glimmerkey::instruments
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr float fractionScale = 1.0f / 2097152.0f; // 2^-21: the bits below the sample index
constexpr uint32_t fractionMask = 0x1FFFFF;
/** Detune beyond eight octaves is clamped where it is used: the stored value stays as set. */
constexpr double maxDetuneCents = 9600.0;

uint32_t toFixedPhase (double cycles) noexcept
{
    const double f = cycles - std::floor (cycles);
    return (uint32_t) (uint64_t) (f * 4294967296.0);
}

/** The 4-point cubic through y-1, y0, y1, y2 at t. */
inline float cubic (float ym1, float y0, float y1, float y2, float t) noexcept
{
    return ((((y0 - y1) * 1.5f + (y2 - ym1) * 0.5f) * t + (ym1 - 2.5f * y0 + 2.0f * y1 - 0.5f * y2)) * t
            + (y1 - ym1) * 0.5f) * t + y0;
}

inline float readAt (const float* level, uint32_t phase) noexcept
{
    const float* p = level + (phase >> 21);
    return cubic (p[-1], p[0], p[1], p[2], (float) (phase & fractionMask) * fractionScale);
}

#if defined(__SSE2__)
/** Four cubic reads at once: lane l reads the four taps starting at taps[l] (y-1 .. y2). */
inline __m128 cubic4 (const float* t0, const float* t1, const float* t2, const float* t3, __m128 t) noexcept
{
    __m128 ym1 = _mm_loadu_ps (t0), y0 = _mm_loadu_ps (t1), y1 = _mm_loadu_ps (t2), y2 = _mm_loadu_ps (t3);
    _MM_TRANSPOSE4_PS (ym1, y0, y1, y2);
    const __m128 half = _mm_set1_ps (0.5f);
    const __m128 c3 = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (y0, y1), _mm_set1_ps (1.5f)), _mm_mul_ps (_mm_sub_ps (y2, ym1), half));
    const __m128 c2 = _mm_sub_ps (_mm_add_ps (_mm_sub_ps (ym1, _mm_mul_ps (_mm_set1_ps (2.5f), y0)), _mm_add_ps (y1, y1)),
                                  _mm_mul_ps (half, y2));
    const __m128 c1 = _mm_mul_ps (_mm_sub_ps (y1, ym1), half);
    return _mm_add_ps (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (c3, t), c2), t), c1), t), y0);
}

struct PhaseLanes
{
    __m128i phase;
    __m128i step;
    alignas (16) uint32_t index[4];
    __m128 t;

    PhaseLanes (uint32_t start, uint32_t inc) noexcept
        : phase (_mm_set_epi32 ((int) (start + 3 * inc), (int) (start + 2 * inc), (int) (start + inc), (int) start)),
          step (_mm_set1_epi32 ((int) (4 * inc)))
    {
    }

    /** Splits the four phases into sample indices and interpolation positions. */
    void split() noexcept
    {
        _mm_store_si128 (reinterpret_cast<__m128i*> (index), _mm_srli_epi32 (phase, 21));
        t = _mm_mul_ps (_mm_cvtepi32_ps (_mm_and_si128 (phase, _mm_set1_epi32 ((int) fractionMask))), _mm_set1_ps (fractionScale));
    }
    __m128 read (const float* level) const noexcept
    {
        return cubic4 (level + index[0] - 1, level + index[1] - 1, level + index[2] - 1, level + index[3] - 1, t);
    }
    void advance() noexcept { phase = _mm_add_epi32 (phase, step); }
};

inline void addScaled (float* left, float* right, __m128 v, float gainLeft, float gainRight) noexcept
{
    _mm_storeu_ps (left, _mm_add_ps (_mm_loadu_ps (left), _mm_mul_ps (v, _mm_set1_ps (gainLeft))));
    _mm_storeu_ps (right, _mm_add_ps (_mm_loadu_ps (right), _mm_mul_ps (v, _mm_set1_ps (gainRight))));
}
#endif

/** One unison voice reading fixed frames: `b` (the next frame, crossfaded by u) may be null. */
void runFixed (const float* a, const float* b, float u, uint32_t& phase, uint32_t inc, int count, float gainLeft,
               float gainRight, float* left, float* right) noexcept
{
    // Each sample first advances the phase, then reads there.
    int i = 0;
#if defined(__SSE2__)
    PhaseLanes lanes (phase + inc, inc);
    const __m128 u4 = _mm_set1_ps (u);
    for (; i + 4 <= count; i += 4)
    {
        lanes.split();
        __m128 v = lanes.read (a);
        if (b != nullptr)
            v = _mm_add_ps (v, _mm_mul_ps (_mm_sub_ps (lanes.read (b), v), u4));
        addScaled (left + i, right + i, v, gainLeft, gainRight);
        lanes.advance();
    }
    phase += (uint32_t) i * inc;
#endif
    for (; i < count; ++i)
    {
        phase += inc;
        float v = readAt (a, phase);
        if (b != nullptr)
            v += (readAt (b, phase) - v) * u;
        left[i] += v * gainLeft;
        right[i] += v * gainRight;
    }
}
} // namespace

LayerSettings LayerSettings::read (const SynthLayerParams& p) noexcept
{
    LayerSettings s;
    s.on = p.on.load();
    s.level = p.level.load();
    s.pan = p.pan.load();
    s.fine = p.fine.load();
    s.octave = p.octave.load();
    s.semitone = p.semitone.load();
    s.falloff = p.falloff.load();
    s.phase = p.phase.load();
    s.phaseRandom = p.phaseRandom.load();
    s.unisonVoices = std::clamp (p.unisonVoices.load(), 1, OscLayer::maxUnison);
    s.detune = p.unisonDetune.load();
    s.blend = p.unisonBlend.load();
    s.width = p.unisonWidth.load();
    s.mode = p.unisonMode.load();
    s.stack = p.unisonStack.load();
    s.position = p.position.load();
    s.spread = p.spread.load();
    s.generation = p.unisonGeneration.load();
    return s;
}

double OscLayer::unisonOffset (int i, int n) noexcept
{
    if (n <= 1)
        return 0.0;
    const double t = (2.0 * i - n + 1.0) / (n - 1.0);
    return t > 0.0 ? t * 0.97 : t;
}

int OscLayer::stackInterval (int stack, int i, bool isCentreVoice, int n) noexcept
{
    if (n < 2)
        return 0;
    if (stack == 4)
        return isCentreVoice ? -12 : 0;
    if (isCentreVoice)
        return 0;
    switch (stack)
    {
        case 1: return (i & 1) != 0 ? 12 : 0;
        case 2: { static constexpr int e[3] = { 0, 12, -12 }; return e[i % 3]; }
        case 3:
        case 5: { static constexpr int e[3] = { 0, 7, 12 }; return e[i % 3]; }
        case 6: { static constexpr int e[3] = { 0, 4, 7 }; return e[i % 3]; }
        case 7: { static constexpr int e[3] = { 0, 3, 7 }; return e[i % 3]; }
        case 8: { static constexpr int e[4] = { 0, 12, 19, 24 }; return e[i % 4]; }
        default: return 0;
    }
}

double OscLayer::shapedOffset (double t, int i, int n, int mode) const noexcept
{
    switch (mode)
    {
        case 1: return t * std::abs (t);
        case 2: return (t < 0.0 ? -1.0 : (t > 0.0 ? 1.0 : 0.0)) * std::sqrt (std::abs (t));
        case 3:
            if (n >= 2 && t != 0.0 && std::abs (t) < 0.999)
                return t < 0.0 ? -randomOffsets[(size_t) i] : randomOffsets[(size_t) i];
            return t;
        default: return t;
    }
}

void OscLayer::updateUnison (const LayerSettings& s) noexcept
{
    dirty = false;
    seenGeneration = s.generation;
    const int n = std::clamp (s.unisonVoices, 1, maxUnison);
    active = n;

    const double cents = std::clamp (s.detune + lastDetuneSum, 0.0, maxDetuneCents);
    const double D = std::pow (2.0, cents / 1200.0) - 1.0;
    const double b = std::clamp (s.blend + lastBlendSum, 0.0, 1.0);
    const double gc = 0.99785 - 0.55366 * b;
    const double gs = 1.2841 * b - 0.73764 * b * b + 0.044372;
    const double width = std::clamp (s.width + lastWidthSum, 0.0, 1.0);

    std::array<double, maxUnison> gain {}, taper {}, shaped {};
    double energy = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double t = unisonOffset (i, n);
        bool isCentre;
        if (n < 2)
            isCentre = true;
        else if (n % 2 == 0)
            isCentre = i == n / 2 - 1 || i == n / 2;
        else
            isCentre = i == (n - 1) / 2;
        centre[(size_t) i] = isCentre;
        shaped[(size_t) i] = shapedOffset (t, i, n, s.mode);
        gain[(size_t) i] = isCentre ? gc : gs;
        taper[(size_t) i] = isCentre ? 1.0 : std::max (0.05, 1.0 - std::abs (shaped[(size_t) i]) * s.falloff);
        const double g = gain[(size_t) i] * taper[(size_t) i];
        energy += g * g;
    }
    const double m = energy > 0.0 ? 1.0 / std::sqrt (energy) : 1.0;

    for (int i = 0; i < n; ++i)
    {
        const double u = shaped[(size_t) i];
        const double S = std::pow (2.0, stackInterval (s.stack, i, centre[(size_t) i], n) / 12.0);
        ratio[(size_t) i] = (u * D + 1.0) * S;
        offset[(size_t) i] = u;
        const double q = n < 2 ? 0.5 : width * u * 0.5 + 0.5;
        const double angle = q * pi / 2.0;
        const double g = gain[(size_t) i] * taper[(size_t) i] * m;
        gainLeft[(size_t) i] = (float) (std::cos (angle) * g);
        gainRight[(size_t) i] = (float) (std::sin (angle) * g);
    }
    for (int i = n; i < maxUnison; ++i)
        centre[(size_t) i] = true;
}

void OscLayer::noteOn (const LayerSettings& s, bool fresh, double voicePhase, double voicePhaseRandom,
                       SynthRandom& random) noexcept
{
    previousPosition = -1.0;
    if (s.mode == 3)
    {
        for (auto& r : randomOffsets)
            r = 0.1 + 0.85 * random.draw();
        dirty = true;
    }
    if (dirty || s.generation != seenGeneration)
        updateUnison (s);
    if (! fresh)
        return;
    for (int i = 0; i < maxUnison; ++i)
    {
        const double r1 = s.phaseRandom > 0.0 ? random.draw() * s.phaseRandom : 0.0;
        double ph = s.phase + voicePhase + r1;
        if (i < active && ! centre[(size_t) i])
            ph += i * 0.0625 * 0.15 + random.draw() * voicePhaseRandom;
        phases[(size_t) i] = toFixedPhase (ph);
    }
    highPassLeft = highPassRight = 0.0;
}

void OscLayer::refreshUnison (const LayerSettings& s, const LayerModulation& m) noexcept
{
    const bool moved = std::abs (m.detune - lastDetuneSum) > 0.001 || std::abs (m.blend - lastBlendSum) > 0.0001
                       || std::abs (m.width - lastWidthSum) > 0.0001;
    if (! (dirty || moved || s.generation != seenGeneration))
        return;
    lastDetuneSum = m.detune;
    lastBlendSum = m.blend;
    lastWidthSum = m.width;
    updateUnison (s);
}

void OscLayer::prepareSpan (const LayerSettings& s, const LayerModulation& m, const Wavetable& table, double pitch,
                            double tuning, double sampleRate, int spanLength) noexcept
{
    const double q = std::clamp (12.0 * s.octave + pitch + s.semitone + s.fine / 100.0 + m.pitch, -24.0, 150.0);
    const double f = tuning * std::pow (2.0, (q - 69.0) / 12.0);
    for (int k = 0; k < active; ++k)
    {
        const double inc = f * ratio[(size_t) k] / sampleRate;
        levels[(size_t) k] = Wavetable::mipLevelForIncrement (inc);
        increments[(size_t) k] = toFixedPhase (inc);
    }
    highPassCoefficient = active >= 2 ? 1.0 - std::exp (-2.0 * pi * f / sampleRate) : 0.0;

    const double target = std::clamp (m.position + s.position, 0.0, 1.0);
    positionStart = previousPosition < 0.0 ? target : previousPosition;
    positionStep = (target - positionStart) / std::max (spanLength, 1);
    previousPosition = target;
    spreadAmount = table.numFrames() > 1 && s.spread > 0.0 ? s.spread : 0.0;

    const double l = std::clamp (m.level + s.level, 0.0, 1.0);
    const double p = std::clamp (m.pan + s.pan, -1.0, 1.0);
    layerGainLeft = (float) (std::min (1.0, 1.0 - p) * l);
    layerGainRight = (float) (std::min (1.0, 1.0 + p) * l);
}

void OscLayer::accumulateVoice (const Wavetable& table, int k, int spanOffset, int count, float* left,
                                float* right) noexcept
{
    auto& phase = phases[(size_t) k];
    const uint32_t inc = increments[(size_t) k];
    const int L = levels[(size_t) k];
    const float gl = gainLeft[(size_t) k], gr = gainRight[(size_t) k];
    const int frames = table.numFrames();
    if (frames == 1)
    {
        runFixed (table.level (0, L), nullptr, 0.0f, phase, inc, count, gl, gr, left, right);
        return;
    }

    const double shift = spreadAmount * 0.5 * offset[(size_t) k];
    const auto frameAt = [&] (double x, int& j, float& u) {
        const double X = std::clamp (x + shift, 0.0, 1.0) * (frames - 1);
        j = std::min ((int) X, frames - 1);
        u = (float) (X - j);
    };
    if (positionStep == 0.0)
    {
        int j;
        float u;
        frameAt (positionStart, j, u);
        const float* a = table.level (j, L);
        const float* b = u != 0.0f ? table.level (std::min (j + 1, frames - 1), L) : nullptr;
        runFixed (a, b, u, phase, inc, count, gl, gr, left, right);
        return;
    }

    // The position glides across the span: each sample finds its own pair of frames.
    for (int i = 0; i < count; ++i)
    {
        int j;
        float u;
        frameAt (positionStart + (spanOffset + i) * positionStep, j, u);
        phase += inc;
        float v = readAt (table.level (j, L), phase);
        if (u != 0.0f)
            v += (readAt (table.level (std::min (j + 1, frames - 1), L), phase) - v) * u;
        left[i] += v * gl;
        right[i] += v * gr;
    }
}

void OscLayer::render (const Wavetable& table, int spanOffset, int count, float* outLeft, float* outRight,
                       float* work) noexcept
{
    float* sumLeft = work;
    float* sumRight = work + count;
    std::memset (work, 0, sizeof (float) * 2 * (size_t) count);
    for (int k = 0; k < active; ++k)
        accumulateVoice (table, k, spanOffset, count, sumLeft, sumRight);

    if (active >= 2)
    {
        const double c = highPassCoefficient;
        for (int i = 0; i < count; ++i)
        {
            highPassLeft += (sumLeft[i] - highPassLeft) * c;
            sumLeft[i] -= (float) highPassLeft;
            highPassRight += (sumRight[i] - highPassRight) * c;
            sumRight[i] -= (float) highPassRight;
        }
    }
    for (int i = 0; i < count; ++i)
    {
        outLeft[i] += sumLeft[i] * layerGainLeft;
        outRight[i] += sumRight[i] * layerGainRight;
    }
}
} // namespace glimmerkey::instruments
