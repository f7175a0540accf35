#include "instruments/synth/OscLayer.h"

#include "instruments/synth/HarmonicShapes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define GK_OSC_AVX2 1
#endif

namespace glimmerkey::instruments
{
namespace
{
using harmonics::pi;
constexpr float fractionScale = 1.0f / 2097152.0f; // 2^-21: the bits below the sample index
constexpr uint32_t fractionMask = 0x1FFFFF;
/** Detune beyond eight octaves is clamped where it is used: the stored value stays as set. */
constexpr double maxDetuneCents = 9600.0;
/** The fewest gliding voices on one line whose run takes a difference level (see addGliding). */
constexpr int minVoicesForDifference = 8;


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
/** The four taps (y-1 .. y2) of each lane, as four vectors across the lanes. */
struct Taps
{
    __m128 ym1, y0, y1, y2;
};

inline Taps loadTaps (const float* t0, const float* t1, const float* t2, const float* t3) noexcept
{
    Taps taps { _mm_loadu_ps (t0), _mm_loadu_ps (t1), _mm_loadu_ps (t2), _mm_loadu_ps (t3) };
    _MM_TRANSPOSE4_PS (taps.ym1, taps.y0, taps.y1, taps.y2);
    return taps;
}

/** The taps of two frames crossfaded by u before interpolating: the cubic is linear in its taps,
    so this equals crossfading the two reads, at the cost of one read. */
inline Taps loadBlendedTaps (const float* const* a, const float* const* b, const __m128* u) noexcept
{
    __m128 rows[4];
    for (int l = 0; l < 4; ++l)
    {
        const __m128 ra = _mm_loadu_ps (a[l]);
        rows[l] = _mm_add_ps (ra, _mm_mul_ps (_mm_sub_ps (_mm_loadu_ps (b[l]), ra), u[l]));
    }
    _MM_TRANSPOSE4_PS (rows[0], rows[1], rows[2], rows[3]);
    return { rows[0], rows[1], rows[2], rows[3] };
}

/** The 4-point cubic as weights of its taps (the same polynomial as `cubic`): one short chain per
    lane instead of a long Horner chain, so neighbouring reads overlap in the pipeline. The
    weights share their terms, as the reads are bound by their arithmetic: w3 = (t^3 - t^2) / 2,
    w0 = (t^2 - t) / 2 - w3, w1 = 1 - t^2 + 3 w3, w2 = (t + t^2) / 2 - 3 w3. */
inline __m128 interpolate (const Taps& y, __m128 t) noexcept
{
    const __m128 half = _mm_set1_ps (0.5f);
    const __m128 t2 = _mm_mul_ps (t, t), t3 = _mm_mul_ps (t2, t);
    const __m128 w3 = _mm_mul_ps (half, _mm_sub_ps (t3, t2));
    const __m128 w0 = _mm_sub_ps (_mm_mul_ps (half, _mm_sub_ps (t2, t)), w3);
    const __m128 m = _mm_mul_ps (_mm_set1_ps (3.0f), w3);
    const __m128 w1 = _mm_add_ps (_mm_sub_ps (_mm_set1_ps (1.0f), t2), m);
    const __m128 w2 = _mm_sub_ps (_mm_mul_ps (half, _mm_add_ps (t, t2)), m);
    return _mm_add_ps (_mm_add_ps (_mm_mul_ps (w0, y.ym1), _mm_mul_ps (w1, y.y0)),
                       _mm_add_ps (_mm_mul_ps (w2, y.y1), _mm_mul_ps (w3, y.y2)));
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

    /** Splits the four phases into sample indices and interpolation positions, then advances. */
    void split() noexcept
    {
        _mm_store_si128 (reinterpret_cast<__m128i*> (index), _mm_srli_epi32 (phase, 21));
        t = _mm_mul_ps (_mm_cvtepi32_ps (_mm_and_si128 (phase, _mm_set1_epi32 ((int) fractionMask))), _mm_set1_ps (fractionScale));
        phase = _mm_add_epi32 (phase, step);
    }
    __m128 read (const float* level) const noexcept
    {
        return interpolate (loadTaps (level + index[0] - 1, level + index[1] - 1, level + index[2] - 1, level + index[3] - 1), t);
    }
    __m128 readBlended (const float* a, const float* b, __m128 u) const noexcept
    {
        const float* pa[4] = { a + index[0] - 1, a + index[1] - 1, a + index[2] - 1, a + index[3] - 1 };
        const float* pb[4] = { b + index[0] - 1, b + index[1] - 1, b + index[2] - 1, b + index[3] - 1 };
        const __m128 us[4] = { u, u, u, u };
        return interpolate (loadBlendedTaps (pa, pb, us), t);
    }
    /** Every lane reads level `a` crossfaded toward `b` by its own `u[l]`; with `fromDifference`,
        `b` holds the second level less the first, so the crossfade needs no subtraction. */
    template <bool fromDifference>
    __m128 readRamped (const float* a, const float* b, const float* u) const noexcept
    {
        __m128 rows[4];
        for (int l = 0; l < 4; ++l)
        {
            const __m128 ra = _mm_loadu_ps (a + index[l] - 1);
            const __m128 rb = _mm_loadu_ps (b + index[l] - 1);
            rows[l] = _mm_add_ps (ra, _mm_mul_ps (fromDifference ? rb : _mm_sub_ps (rb, ra), _mm_set1_ps (u[l])));
        }
        _MM_TRANSPOSE4_PS (rows[0], rows[1], rows[2], rows[3]);
        return interpolate ({ rows[0], rows[1], rows[2], rows[3] }, t);
    }
};

inline void addScaled (float* left, float* right, __m128 v, __m128 gainLeft, __m128 gainRight) noexcept
{
    _mm_storeu_ps (left, _mm_add_ps (_mm_loadu_ps (left), _mm_mul_ps (v, gainLeft)));
    _mm_storeu_ps (right, _mm_add_ps (_mm_loadu_ps (right), _mm_mul_ps (v, gainRight)));
}
#endif

#if GK_OSC_AVX2
/** Whether this processor runs the 8-lane reads: the build targets plain x86-64, so they are
    compiled for AVX2 on their own and chosen when the program starts. They do the same float
    operations in the same order as the 4-lane reads (no fused multiply-add), so the output is the
    same to the bit either way. */
const bool oscLayerHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();

std::atomic<bool> oscLayerWideReadsAllowed { true };

#define GK_AVX2_TARGET __attribute__ ((target ("avx2")))

/** The four taps (y-1 .. y2) of eight lanes, as four vectors across the lanes. Lanes 0-3 sit in
    the low halves, 4-7 in the high ones, and each half transposes on its own. */
struct Taps8
{
    __m256 ym1, y0, y1, y2;
};

GK_AVX2_TARGET inline void transposeHalves (__m256& r0, __m256& r1, __m256& r2, __m256& r3) noexcept
{
    const __m256 t0 = _mm256_unpacklo_ps (r0, r1), t1 = _mm256_unpackhi_ps (r0, r1);
    const __m256 t2 = _mm256_unpacklo_ps (r2, r3), t3 = _mm256_unpackhi_ps (r2, r3);
    r0 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (1, 0, 1, 0));
    r1 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (3, 2, 3, 2));
    r2 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (1, 0, 1, 0));
    r3 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (3, 2, 3, 2));
}

/** The same weights, in the same order, as the 4-lane `interpolate`. */
GK_AVX2_TARGET inline __m256 interpolate8 (const Taps8& y, __m256 t) noexcept
{
    const __m256 half = _mm256_set1_ps (0.5f);
    const __m256 t2 = _mm256_mul_ps (t, t), t3 = _mm256_mul_ps (t2, t);
    const __m256 w3 = _mm256_mul_ps (half, _mm256_sub_ps (t3, t2));
    const __m256 w0 = _mm256_sub_ps (_mm256_mul_ps (half, _mm256_sub_ps (t2, t)), w3);
    const __m256 m = _mm256_mul_ps (_mm256_set1_ps (3.0f), w3);
    const __m256 w1 = _mm256_add_ps (_mm256_sub_ps (_mm256_set1_ps (1.0f), t2), m);
    const __m256 w2 = _mm256_sub_ps (_mm256_mul_ps (half, _mm256_add_ps (t, t2)), m);
    return _mm256_add_ps (_mm256_add_ps (_mm256_mul_ps (w0, y.ym1), _mm256_mul_ps (w1, y.y0)),
                          _mm256_add_ps (_mm256_mul_ps (w2, y.y1), _mm256_mul_ps (w3, y.y2)));
}

struct PhaseLanes8
{
    __m256i phase;
    __m256i step;
    uint32_t scalarPhase, increment;
    uint32_t index[8];
    __m256 t;

    GK_AVX2_TARGET PhaseLanes8 (uint32_t start, uint32_t inc) noexcept
        : phase (_mm256_add_epi32 (_mm256_set1_epi32 ((int) start),
                                   _mm256_mullo_epi32 (_mm256_set1_epi32 ((int) inc), _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7)))),
          step (_mm256_set1_epi32 ((int) (8 * inc))), scalarPhase (start), increment (inc)
    {
    }

    GK_AVX2_TARGET void split() noexcept
    {
        // The sample indices come from a scalar copy of the phase: the integer units are idle
        // here, while taking eight lanes out of a vector would queue behind the shuffles.
        for (int l = 0; l < 8; ++l)
        {
            index[l] = scalarPhase >> 21;
            scalarPhase += increment;
        }
        t = _mm256_mul_ps (_mm256_cvtepi32_ps (_mm256_and_si256 (phase, _mm256_set1_epi32 ((int) fractionMask))),
                           _mm256_set1_ps (fractionScale));
        phase = _mm256_add_epi32 (phase, step);
    }
    /** Row l holds the taps of lanes l (low half) and l + 4 (high half). */
    GK_AVX2_TARGET __m256 row (const float* level, int l) const noexcept
    {
        return _mm256_loadu2_m128 (level + index[l + 4] - 1, level + index[l] - 1);
    }
    GK_AVX2_TARGET __m256 read (const float* level) const noexcept
    {
        Taps8 y { row (level, 0), row (level, 1), row (level, 2), row (level, 3) };
        transposeHalves (y.ym1, y.y0, y.y1, y.y2);
        return interpolate8 (y, t);
    }
    /** Frames a and b crossfaded in the taps by each lane's own u, given as `ul` (row l: lane
        l's u over the low half, lane l + 4's over the high one). With `fromDifference`, `b` holds
        the second frame less the first, so the crossfade needs no subtraction. */
    template <bool fromDifference>
    GK_AVX2_TARGET __m256 readRamped (const float* a, const float* b, const __m256* ul) const noexcept
    {
        __m256 rows[4];
        for (int l = 0; l < 4; ++l)
        {
            const __m256 ra = row (a, l), rb = row (b, l);
            rows[l] = _mm256_add_ps (ra, _mm256_mul_ps (fromDifference ? rb : _mm256_sub_ps (rb, ra), ul[l]));
        }
        transposeHalves (rows[0], rows[1], rows[2], rows[3]);
        return interpolate8 ({ rows[0], rows[1], rows[2], rows[3] }, t);
    }
    /** Frames a and b crossfaded by u in the taps, as the 4-lane `readBlended`. */
    GK_AVX2_TARGET __m256 readBlended (const float* a, const float* b, __m256 u) const noexcept
    {
        __m256 rows[4];
        for (int l = 0; l < 4; ++l)
        {
            const __m256 ra = row (a, l);
            rows[l] = _mm256_add_ps (ra, _mm256_mul_ps (_mm256_sub_ps (row (b, l), ra), u));
        }
        transposeHalves (rows[0], rows[1], rows[2], rows[3]);
        return interpolate8 ({ rows[0], rows[1], rows[2], rows[3] }, t);
    }
};
#endif

} // namespace

/** One unison voice reading fixed frames this span: frame `a`, or `a` crossfaded toward `b` by u. */
struct FixedRead
{
    // No initial values: a layer's reads are set in full for each span, and a span's array of
    // them is not cleared first only to be written over.
    const float* a;
    const float* b; ///< null: no crossfade
    float u;
    uint32_t* phase;
    uint32_t increment;
    float gainLeft, gainRight;

    float sampleAt (uint32_t p) const noexcept
    {
        float v = readAt (a, p);
        if (b != nullptr)
            v += (readAt (b, p) - v) * u;
        return v;
    }
};

namespace
{
/** Adds one or two unison voices reading fixed frames into the stereo pair, or with `store`
    writes them over it. Two voices share each pass over the output, and their reads, being
    independent, overlap in the pipeline. Each sample first advances a phase, then reads there. */
#if GK_OSC_AVX2
/** runFixed's 8-lane loop over whole groups of 8 samples; advances the phases past them and
    returns how many samples it rendered. The choices the loop would otherwise make every group
    (one voice or two, add or write, whether any read crossfades) are made once, by the caller. */
template <bool two, bool store, bool crossfades>
GK_AVX2_TARGET int runFixedAvx2 (const FixedRead* reads, int count, float* left, float* right) noexcept
{
    const FixedRead& r0 = reads[0];
    const FixedRead& r1 = reads[two ? 1 : 0];
    const float* const a0 = r0.a;
    const float* const b0 = r0.b;
    const float* const a1 = r1.a;
    const float* const b1 = r1.b;
    PhaseLanes8 lanes0 (*r0.phase + r0.increment, r0.increment), lanes1 (*r1.phase + r1.increment, r1.increment);
    const __m256 u0 = _mm256_set1_ps (r0.u), u1 = _mm256_set1_ps (r1.u);
    const __m256 gl0 = _mm256_set1_ps (r0.gainLeft), gr0 = _mm256_set1_ps (r0.gainRight);
    const __m256 gl1 = _mm256_set1_ps (r1.gainLeft), gr1 = _mm256_set1_ps (r1.gainRight);
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        __m256 l = store ? _mm256_setzero_ps() : _mm256_loadu_ps (left + i);
        __m256 r = store ? _mm256_setzero_ps() : _mm256_loadu_ps (right + i);
        lanes0.split();
        const __m256 v0 = crossfades && b0 != nullptr ? lanes0.readBlended (a0, b0, u0) : lanes0.read (a0);
        l = _mm256_add_ps (l, _mm256_mul_ps (v0, gl0));
        r = _mm256_add_ps (r, _mm256_mul_ps (v0, gr0));
        if constexpr (two)
        {
            lanes1.split();
            const __m256 v1 = crossfades && b1 != nullptr ? lanes1.readBlended (a1, b1, u1) : lanes1.read (a1);
            l = _mm256_add_ps (l, _mm256_mul_ps (v1, gl1));
            r = _mm256_add_ps (r, _mm256_mul_ps (v1, gr1));
        }
        _mm256_storeu_ps (left + i, l);
        _mm256_storeu_ps (right + i, r);
    }
    *r0.phase += (uint32_t) i * r0.increment;
    if constexpr (two)
        *r1.phase += (uint32_t) i * r1.increment;
    return i;
}

template <bool two, bool store>
GK_AVX2_TARGET int runFixedAvx2 (const FixedRead* reads, int count, float* left, float* right) noexcept
{
    const bool crossfades = reads[0].b != nullptr || (two && reads[1].b != nullptr);
    return crossfades ? runFixedAvx2<two, store, true> (reads, count, left, right)
                      : runFixedAvx2<two, store, false> (reads, count, left, right);
}

int runFixedAvx2 (const FixedRead* reads, int numReads, int count, float* left, float* right, bool store) noexcept
{
    if (numReads > 1)
        return store ? runFixedAvx2<true, true> (reads, count, left, right) : runFixedAvx2<true, false> (reads, count, left, right);
    return store ? runFixedAvx2<false, true> (reads, count, left, right) : runFixedAvx2<false, false> (reads, count, left, right);
}
#endif

void runFixed (const FixedRead* reads, int numReads, int count, float* left, float* right, bool store) noexcept
{
    int i = 0;
#if GK_OSC_AVX2
    if (oscLayerHasAvx2 && oscLayerWideReadsAllowed.load (std::memory_order_relaxed))
        i = runFixedAvx2 (reads, numReads, count, left, right, store);
#endif
#if defined(__SSE2__)
    const int first = i;
    const FixedRead& r0 = reads[0];
    const FixedRead& r1 = reads[numReads > 1 ? 1 : 0];
    PhaseLanes lanes0 (*r0.phase + r0.increment, r0.increment), lanes1 (*r1.phase + r1.increment, r1.increment);
    const __m128 u0 = _mm_set1_ps (r0.u), u1 = _mm_set1_ps (r1.u);
    const __m128 gl0 = _mm_set1_ps (r0.gainLeft), gr0 = _mm_set1_ps (r0.gainRight);
    const __m128 gl1 = _mm_set1_ps (r1.gainLeft), gr1 = _mm_set1_ps (r1.gainRight);
    const auto next = [] (PhaseLanes& lanes, const FixedRead& r, __m128 u) {
        lanes.split();
        return r.b != nullptr ? lanes.readBlended (r.a, r.b, u) : lanes.read (r.a);
    };
    for (; i + 4 <= count; i += 4)
    {
        __m128 l = store ? _mm_setzero_ps() : _mm_loadu_ps (left + i);
        __m128 r = store ? _mm_setzero_ps() : _mm_loadu_ps (right + i);
        const __m128 v0 = next (lanes0, r0, u0);
        l = _mm_add_ps (l, _mm_mul_ps (v0, gl0));
        r = _mm_add_ps (r, _mm_mul_ps (v0, gr0));
        if (numReads > 1)
        {
            const __m128 v1 = next (lanes1, r1, u1);
            l = _mm_add_ps (l, _mm_mul_ps (v1, gl1));
            r = _mm_add_ps (r, _mm_mul_ps (v1, gr1));
        }
        _mm_storeu_ps (left + i, l);
        _mm_storeu_ps (right + i, r);
    }
    for (int k = 0; k < numReads; ++k)
        *reads[k].phase += (uint32_t) (i - first) * reads[k].increment;
#endif
    for (; i < count; ++i)
    {
        float l = store ? 0.0f : left[i], r = store ? 0.0f : right[i];
        for (int k = 0; k < numReads; ++k)
        {
            const auto& read = reads[k];
            *read.phase += read.increment;
            const float v = read.sampleAt (*read.phase);
            l += v * read.gainLeft;
            r += v * read.gainRight;
        }
        left[i] = l;
        right[i] = r;
    }
}
} // namespace

void OscLayer::allowWideReads (bool allowed) noexcept
{
#if GK_OSC_AVX2
    oscLayerWideReadsAllowed.store (allowed, std::memory_order_relaxed);
#else
    (void) allowed;
#endif
}

uint32_t OscLayer::toFixedPhase (double cycles) noexcept
{
    if (! std::isfinite (cycles))
        return 0;
    const double f = cycles - std::floor (cycles);
    return (uint32_t) (uint64_t) (f * 4294967296.0);
}

void OscLayer::addLevel (const float* level, uint32_t& phase, uint32_t increment, int count, float gainLeft,
                         float gainRight, float* left, float* right, bool store) noexcept
{
    FixedRead read;
    read.a = level;
    read.b = nullptr;
    read.u = 0.0f;
    read.phase = &phase;
    read.increment = increment;
    read.gainLeft = gainLeft;
    read.gainRight = gainRight;
    runFixed (&read, 1, count, left, right, store);
}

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

bool OscLayer::fixedRead (const Wavetable& table, int k, FixedRead& read) noexcept
{
    const int L = levels[(size_t) k];
    const int frames = table.numFrames();
    read.phase = &phases[(size_t) k];
    read.increment = increments[(size_t) k];
    read.gainLeft = gainLeft[(size_t) k];
    read.gainRight = gainRight[(size_t) k];
    read.b = nullptr;
    read.u = 0.0f;
    if (frames == 1)
    {
        read.a = table.level (0, L);
        return true;
    }
    if (positionStep != 0.0)
        return false;
    int j;
    frameAt (table, k, positionStart, j, read.u);
    read.a = table.level (j, L);
    if (read.u != 0.0f)
        read.b = table.level (std::min (j + 1, frames - 1), L);
    return true;
}

void OscLayer::frameAt (const Wavetable& table, int k, double x, int& j, float& u) const noexcept
{
    const int frames = table.numFrames();
    const double X = std::clamp (x + spreadAmount * 0.5 * offset[(size_t) k], 0.0, 1.0) * (frames - 1);
    j = std::min ((int) X, frames - 1);
    u = (float) (X - j);
}

namespace
{
/** One unison voice reading frames `a` and `b` crossfaded by u, which is `u0` at the run's first
    sample and moves by `du` a sample (a gliding position between two frames). When `difference`
    is set, it holds b less a, sample by sample, and the reads take it in place of b. */
struct RampedRead
{
    // Set in full for each run, as FixedRead.
    const float* a;
    const float* b;
    const float* difference;
    uint32_t* phase;
    uint32_t increment;
    float gainLeft, gainRight;

    const float* second (bool fromDifference) const noexcept { return fromDifference ? difference : b; }
};

#if GK_OSC_AVX2
/** The most samples of a run whose crossfades are laid out at once for its voices. */
constexpr int rampPiece = 128;

/** The crossfades of samples [first, first + count) of a run, a group of 8 at a time, as the
    reads' rows take them: in group g, row l holds sample 8g + l's u over its low half and sample
    8g + l + 4's over its high one, where sample i's is u0 + du x i in the scalar form's two
    roundings. Made once a run for all of its voices. The last group is whole. */
GK_AVX2_TARGET void layRampRows (float u0, float du, int first, int count, __m256* rows) noexcept
{
    const __m256 u08 = _mm256_set1_ps (u0), du8 = _mm256_set1_ps (du);
    for (int i = 0, g = 0; i < count; i += 8, ++g)
    {
        const __m256i lanes = _mm256_add_epi32 (_mm256_set1_epi32 (first + i), _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7));
        const __m256 u = _mm256_add_ps (u08, _mm256_mul_ps (du8, _mm256_cvtepi32_ps (lanes)));
        // Element l of each half, spread over the half: an in-lane shuffle.
        rows[4 * g] = _mm256_permute_ps (u, _MM_SHUFFLE (0, 0, 0, 0));
        rows[4 * g + 1] = _mm256_permute_ps (u, _MM_SHUFFLE (1, 1, 1, 1));
        rows[4 * g + 2] = _mm256_permute_ps (u, _MM_SHUFFLE (2, 2, 2, 2));
        rows[4 * g + 3] = _mm256_permute_ps (u, _MM_SHUFFLE (3, 3, 3, 3));
    }
}

/** One group of 8 samples of one or two voices on the same ramp (`ul`: the group's rows of
    crossfades), added to the 8 samples of `left` and `right`; the second voice adds to each
    sample after the first, as in a pass of its own. */
template <bool two, bool fromDifference>
GK_AVX2_TARGET inline void rampedGroup (PhaseLanes8& lanes0, PhaseLanes8& lanes1, const float* a0, const float* b0,
                                        const float* a1, const float* b1, const __m256* ul, __m256 gl0, __m256 gr0,
                                        __m256 gl1, __m256 gr1, float* left, float* right) noexcept
{
    lanes0.split();
    const __m256 v0 = lanes0.readRamped<fromDifference> (a0, b0, ul);
    __m256 l = _mm256_add_ps (_mm256_loadu_ps (left), _mm256_mul_ps (v0, gl0));
    __m256 r = _mm256_add_ps (_mm256_loadu_ps (right), _mm256_mul_ps (v0, gr0));
    if constexpr (two)
    {
        lanes1.split();
        const __m256 v1 = lanes1.readRamped<fromDifference> (a1, b1, ul);
        l = _mm256_add_ps (l, _mm256_mul_ps (v1, gl1));
        r = _mm256_add_ps (r, _mm256_mul_ps (v1, gr1));
    }
    _mm256_storeu_ps (left, l);
    _mm256_storeu_ps (right, r);
}

/** The 8-lane loop over samples [0, count) of one or two voices on the same ramp, whose rows
    of crossfades `rows` holds; advances the phases past them. A last group of fewer than 8 is
    read in full and only its samples are kept. */
template <bool two, bool fromDifference>
GK_AVX2_TARGET void runRampedAvx2 (const RampedRead* reads, const __m256* rows, int count, float* left, float* right) noexcept
{
    const RampedRead& r0 = reads[0];
    const RampedRead& r1 = reads[two ? 1 : 0];
    const float* const a0 = r0.a;
    const float* const b0 = r0.second (fromDifference);
    const float* const a1 = r1.a;
    const float* const b1 = r1.second (fromDifference);
    PhaseLanes8 lanes0 (*r0.phase + r0.increment, r0.increment), lanes1 (*r1.phase + r1.increment, r1.increment);
    const __m256 gl0 = _mm256_set1_ps (r0.gainLeft), gr0 = _mm256_set1_ps (r0.gainRight);
    const __m256 gl1 = _mm256_set1_ps (r1.gainLeft), gr1 = _mm256_set1_ps (r1.gainRight);
    const int whole = count & ~7;
    for (int i = 0; i < whole; i += 8)
        rampedGroup<two, fromDifference> (lanes0, lanes1, a0, b0, a1, b1, rows + i / 2, gl0, gr0, gl1, gr1, left + i, right + i);
    if (const int rest = count - whole; rest > 0)
    {
        // Lanes past the run read where the phase would be (always inside the level) and are dropped.
        alignas (32) float restLeft[8] = {}, restRight[8] = {};
        std::copy (left + whole, left + count, restLeft);
        std::copy (right + whole, right + count, restRight);
        rampedGroup<two, fromDifference> (lanes0, lanes1, a0, b0, a1, b1, rows + whole / 2, gl0, gr0, gl1, gr1, restLeft, restRight);
        std::copy (restLeft, restLeft + rest, left + whole);
        std::copy (restRight, restRight + rest, right + whole);
    }
    *r0.phase += (uint32_t) count * r0.increment;
    if constexpr (two)
        *r1.phase += (uint32_t) count * r1.increment;
}

/** Every voice of a run through the 8-lane loop, two at a time, a piece of the run at a time. */
template <bool fromDifference>
GK_AVX2_TARGET void runRampedVoicesAvx2 (const RampedRead* reads, int numReads, float u0, float du, int count, float* left,
                                         float* right) noexcept
{
    __m256 rows[rampPiece / 2];
    for (int first = 0; first < count; first += rampPiece)
    {
        const int n = std::min (rampPiece, count - first);
        layRampRows (u0, du, first, n, rows);
        for (int v = 0; v < numReads; v += 2)
        {
            if (numReads - v > 1)
                runRampedAvx2<true, fromDifference> (reads + v, rows, n, left + first, right + first);
            else
                runRampedAvx2<false, fromDifference> (reads + v, rows, n, left + first, right + first);
        }
    }
}
#endif

/** One sample of a ramped read as a lane of the vector reads computes it: the taps of the two
    frames crossfaded by u, then the cubic in the same weights and order as `interpolate`. */
template <bool fromDifference>
inline float rampedSample (const float* a, const float* b, uint32_t phase, float u) noexcept
{
    const uint32_t index = phase >> 21;
    const float* pa = a + index - 1;
    const float* pb = b + index - 1;
    float y[4];
    for (int n = 0; n < 4; ++n)
        y[n] = pa[n] + (fromDifference ? pb[n] : pb[n] - pa[n]) * u;
    const float t = (float) (int32_t) (phase & fractionMask) * fractionScale;
    const float t2 = t * t, t3 = t2 * t;
    const float w3 = 0.5f * (t3 - t2);
    const float w0 = 0.5f * (t2 - t) - w3;
    const float m = 3.0f * w3;
    const float w1 = (1.0f - t2) + m;
    const float w2 = 0.5f * (t + t2) - m;
    return (w0 * y[0] + w1 * y[1]) + (w2 * y[2] + w3 * y[3]);
}

/** One voice over samples [0, count) of the run through the 4-lane loop, then single samples
    (the same values the 8-lane reads give). */
template <bool fromDifference>
void runRampedNarrow (const RampedRead& read, float u0, float du, int count, float* left, float* right) noexcept
{
    const float* a = read.a;
    const float* b = read.second (fromDifference);
    uint32_t& phase = *read.phase;
    const uint32_t inc = read.increment;
    const float gl = read.gainLeft, gr = read.gainRight;
    int i = 0;
#if defined(__SSE2__)
    PhaseLanes lanes (phase + inc, inc);
    const __m128 gl4 = _mm_set1_ps (gl), gr4 = _mm_set1_ps (gr);
    for (; i + 4 <= count; i += 4)
    {
        lanes.split();
        const float u[4] = { u0 + du * (float) i, u0 + du * (float) (i + 1), u0 + du * (float) (i + 2), u0 + du * (float) (i + 3) };
        addScaled (left + i, right + i, lanes.readRamped<fromDifference> (a, b, u), gl4, gr4);
    }
    phase += (uint32_t) i * inc;
#endif
    for (; i < count; ++i)
    {
        phase += inc;
        const float v = rampedSample<fromDifference> (a, b, phase, u0 + du * (float) i);
        left[i] += v * gl;
        right[i] += v * gr;
    }
}

/** The voices of a run, all on the same ramp: where the 8-lane reads run, two share each pass
    over the output and overlap in the pipeline; otherwise they go voice by voice. Either way
    each sample sums the voices in their order. */
void runRamped (const RampedRead* reads, int numReads, float u0, float du, int count, float* left, float* right) noexcept
{
    // The reads of a run either all take a difference level or none does.
    const bool fromDifference = reads[0].difference != nullptr;
#if GK_OSC_AVX2
    if (oscLayerHasAvx2 && oscLayerWideReadsAllowed.load (std::memory_order_relaxed))
    {
        (fromDifference ? runRampedVoicesAvx2<true> : runRampedVoicesAvx2<false>) (reads, numReads, u0, du, count, left, right);
        return;
    }
#endif
    for (int k = 0; k < numReads; ++k)
        (fromDifference ? runRampedNarrow<true> : runRampedNarrow<false>) (reads[k], u0, du, count, left, right);
}
} // namespace

void OscLayer::removeSlowDrift (float* left, float* right, int count, double& hl, double& hr, double c) noexcept
{
    // h follows x by one pole, h += (x - h) c, and x loses it. Written as h = a h + c x, four
    // samples' worth a step: each step's feedback is one multiply and one add, instead of a
    // subtract, a multiply and an add per sample, so the loop is no longer one long chain. The
    // two channels go side by side, one in each half of a register, with the same operations.
    const double a = 1.0 - c, a2 = a * a, a3 = a2 * a, a4 = a3 * a;
    int i = 0;
#if defined(__SSE2__)
    const __m128d va = _mm_set1_pd (a), va2 = _mm_set1_pd (a2), va3 = _mm_set1_pd (a3), va4 = _mm_set1_pd (a4);
    const __m128d vc = _mm_set1_pd (c);
    __m128d h = _mm_set_pd (hr, hl);
    const auto mul = [] (__m128d x, __m128d y) { return _mm_mul_pd (x, y); };
    const auto add = [] (__m128d x, __m128d y) { return _mm_add_pd (x, y); };
    for (; i + 4 <= count; i += 4)
    {
        // Sample n of both channels: (left[i + n], right[i + n]) as doubles.
        const __m128 l4 = _mm_loadu_ps (left + i), r4 = _mm_loadu_ps (right + i);
        const __m128 lo = _mm_unpacklo_ps (l4, r4), hi = _mm_unpackhi_ps (l4, r4);
        const __m128d x0 = _mm_cvtps_pd (lo), x1 = _mm_cvtps_pd (_mm_movehl_ps (lo, lo));
        const __m128d x2 = _mm_cvtps_pd (hi), x3 = _mm_cvtps_pd (_mm_movehl_ps (hi, hi));
        const __m128d h0 = add (mul (va, h), mul (vc, x0));
        const __m128d h1 = add (mul (va2, h), mul (vc, add (mul (va, x0), x1)));
        const __m128d h2 = add (mul (va3, h), mul (vc, add (add (mul (va2, x0), mul (va, x1)), x2)));
        h = add (mul (va4, h), mul (vc, add (add (add (mul (va3, x0), mul (va2, x1)), mul (va, x2)), x3)));
        // Back to floats, then the sample pairs apart into the two channels.
        const __m128 f01 = _mm_movelh_ps (_mm_cvtpd_ps (h0), _mm_cvtpd_ps (h1));
        const __m128 f23 = _mm_movelh_ps (_mm_cvtpd_ps (h2), _mm_cvtpd_ps (h));
        _mm_storeu_ps (left + i, _mm_sub_ps (l4, _mm_shuffle_ps (f01, f23, _MM_SHUFFLE (2, 0, 2, 0))));
        _mm_storeu_ps (right + i, _mm_sub_ps (r4, _mm_shuffle_ps (f01, f23, _MM_SHUFFLE (3, 1, 3, 1))));
    }
    hl = _mm_cvtsd_f64 (h);
    hr = _mm_cvtsd_f64 (_mm_unpackhi_pd (h, h));
#endif
    for (auto [x, hp] : { std::pair<float*, double*> { left, &hl }, std::pair<float*, double*> { right, &hr } })
    {
        double& hc = *hp;
        int k = i;
#if ! defined(__SSE2__)
        for (; k + 4 <= count; k += 4)
        {
            const double x0 = x[k], x1 = x[k + 1], x2 = x[k + 2], x3 = x[k + 3];
            const double h0 = a * hc + c * x0;
            const double h1 = a2 * hc + c * (a * x0 + x1);
            const double h2 = a3 * hc + c * (a2 * x0 + a * x1 + x2);
            hc = a4 * hc + c * (a3 * x0 + a2 * x1 + a * x2 + x3);
            x[k] -= (float) h0;
            x[k + 1] -= (float) h1;
            x[k + 2] -= (float) h2;
            x[k + 3] -= (float) hc;
        }
#endif
        for (; k < count; ++k)
        {
            hc += (x[k] - hc) * c;
            x[k] -= (float) hc;
        }
    }
}

void OscLayer::addGliding (const Wavetable& table, const int* voices, int numVoices, int spanOffset, int count, float* left,
                           float* right) noexcept
{
    // The position glides across the span, a straight line through the table: it is cut where
    // it passes from one pair of frames to the next (or into and out of the table's ends), and
    // each run reads its fixed pair with the crossfade moving along. Every voice given follows
    // the same line, so each run goes through all of them, two at a time, before the next: the
    // run's two frames are fetched into the cache once for all the voices, not once per pair.
    // Each sample still sums the voices in their order.
    std::array<RampedRead, maxUnison> reads;
    for (int v = 0; v < numVoices; ++v)
    {
        const int k = voices[v];
        reads[(size_t) v].phase = &phases[(size_t) k];
        reads[(size_t) v].increment = increments[(size_t) k];
        reads[(size_t) v].gainLeft = gainLeft[(size_t) k];
        reads[(size_t) v].gainRight = gainRight[(size_t) k];
    }
    const int frames = table.numFrames();
    const double scale = frames - 1;
    const double step = positionStep;
    double x = positionStart + spanOffset * step + spreadAmount * 0.5 * offset[(size_t) voices[0]];
    for (int i = 0; i < count;)
    {
        const double X = std::clamp (x, 0.0, 1.0) * scale;
        const int j = std::min ((int) X, frames - 1);
        const bool inside = x > 0.0 && x < 1.0;
        // Where the run ends: the next frame boundary the line crosses, or where it enters the table.
        double boundary;
        if (step > 0.0)
            boundary = x < 0.0 ? 0.0 : x >= 1.0 ? HUGE_VAL : (j + 1) / scale;
        else
            boundary = x > 1.0 ? 1.0 : x <= 0.0 ? -HUGE_VAL : j / scale;
        const double samples = (boundary - x) / step;
        const int n = std::isfinite (samples) && samples < (double) (count - i) ? std::clamp ((int) std::ceil (samples), 1, count - i) : count - i;
        const float u0 = (float) (X - j), du = inside ? (float) (step * scale) : 0.0f;
        // The run's voices take b less a from a level kept for the pair (one per mip level in
        // use, two at most), or, when more pairs are in use, all crossfade from b. Working a
        // level out costs about what it saves 8 voices over two chunks: fewer voices on the line
        // (a spread table puts each on its own) crossfade from b too.
        int slotsInUse = 0;
        bool differences = numVoices >= minVoicesForDifference;
        for (int v = 0; v < numVoices; ++v)
        {
            const int L = levels[(size_t) voices[v]];
            auto& read = reads[(size_t) v];
            read.a = table.level (j, L);
            read.b = table.level (std::min (j + 1, frames - 1), L);
            if (v > 0 && read.a == reads[(size_t) v - 1].a)
                read.difference = reads[(size_t) v - 1].difference;
            else
                read.difference = differences ? differenceLevel (table, read.a, read.b, slotsInUse) : nullptr;
            differences = read.difference != nullptr;
        }
        if (! differences)
            for (int v = 0; v < numVoices; ++v)
                reads[(size_t) v].difference = nullptr;
        runRamped (reads.data(), numVoices, u0, du, n, left + i, right + i);
        x += n * step;
        i += n;
    }
}

const float* OscLayer::blendedLevel (const Wavetable& table, const FixedRead& read, const FixedRead* reads, int numReads) noexcept
{
    for (size_t i = 0; i < blended.size(); ++i)
        if (const auto& kept = blended[i];
            ! kept.difference && kept.table == table.serial() && kept.a == read.a && kept.b == read.b && kept.u == read.u)
        {
            blendedInUse |= 1 << i;
            return kept.samples.data() + Wavetable::guard;
        }
    int sharing = 0;
    for (int k = 0; k < numReads; ++k)
        sharing += reads[k].a == read.a && reads[k].b == read.b && reads[k].u == read.u ? 1 : 0;
    // A slot another read of this span still reads from is never written over.
    if (sharing < 2 || (blendedInUse & (1 << nextBlended)) != 0)
        return nullptr;
    blendedInUse |= 1 << nextBlended;
    // The same float operations as the crossfade of the taps in the reads: the output is the same.
    auto& slot = blended[(size_t) nextBlended];
    nextBlended = 1 - nextBlended;
    const float* a = read.a - Wavetable::guard;
    const float* b = read.b - Wavetable::guard;
    const float u = read.u;
    for (int i = 0; i < Wavetable::levelStride; ++i)
        slot.samples[(size_t) i] = a[i] + (b[i] - a[i]) * u;
    slot.table = table.serial();
    slot.a = read.a;
    slot.b = read.b;
    slot.u = read.u;
    slot.difference = false;
    return slot.samples.data() + Wavetable::guard;
}

const float* OscLayer::differenceLevel (const Wavetable& table, const float* a, const float* b, int& inUse) noexcept
{
    for (size_t i = 0; i < blended.size(); ++i)
        if (const auto& kept = blended[i]; kept.difference && kept.table == table.serial() && kept.a == a && kept.b == b)
        {
            inUse |= 1 << i;
            return kept.samples.data() + Wavetable::guard;
        }
    // The slot filled longest ago, unless this run reads from it already: then the other.
    int s = nextBlended;
    if ((inUse & (1 << s)) != 0)
        s = 1 - s;
    if ((inUse & (1 << s)) != 0)
        return nullptr;
    inUse |= 1 << s;
    nextBlended = 1 - s;
    // The same subtraction the reads make of their taps: the output is the same.
    auto& slot = blended[(size_t) s];
    const float* fa = a - Wavetable::guard;
    const float* fb = b - Wavetable::guard;
    for (int i = 0; i < Wavetable::levelStride; ++i)
        slot.samples[(size_t) i] = fb[i] - fa[i];
    slot.table = table.serial();
    slot.a = a;
    slot.b = b;
    slot.u = 0.0f;
    slot.difference = true;
    return slot.samples.data() + Wavetable::guard;
}

void OscLayer::render (const Wavetable& table, int spanOffset, int count, float* outLeft, float* outRight,
                       float* work, bool store) noexcept
{
    float* sumLeft = work;
    float* sumRight = work + count;
    // Voices on fixed frames go two at a time, the first pass writing over the scratch (so it
    // needs no clearing); voices whose frame glides follow, one by one.
    std::array<FixedRead, maxUnison> reads;
    int numReads = 0;
    std::array<int, maxUnison> gliding;
    int numGliding = 0;
    if (table.numFrames() > 1 && positionStep != 0.0)
    {
        // A gliding position moves every voice's frames.
        for (int k = 0; k < active; ++k)
            gliding[(size_t) k] = k;
        numGliding = active;
    }
    else
    {
        for (int k = 0; k < active; ++k)
        {
            if (fixedRead (table, k, reads[(size_t) numReads]))
                ++numReads;
            else
                gliding[(size_t) numGliding++] = k;
        }
        // Reads of one crossfaded pair share a level crossfaded once (decided before any is changed).
        std::array<const float*, maxUnison> shared {};
        blendedInUse = 0;
        for (int k = 0; k < numReads; ++k)
            if (reads[(size_t) k].b != nullptr)
                shared[(size_t) k] = blendedLevel (table, reads[(size_t) k], reads.data(), numReads);
        for (int k = 0; k < numReads; ++k)
            if (shared[(size_t) k] != nullptr)
            {
                reads[(size_t) k].a = shared[(size_t) k];
                reads[(size_t) k].b = nullptr;
            }
    }
    if (numReads == 0)
        std::memset (work, 0, sizeof (float) * 2 * (size_t) count);
    for (int k = 0; k < numReads; k += 2)
        runFixed (reads.data() + k, std::min (2, numReads - k), count, sumLeft, sumRight, k == 0);
    // Neighbouring gliding voices on one line through the table (an unspread table: all of them)
    // go together.
    for (int g = 0; g < numGliding;)
    {
        const double line = spreadAmount * 0.5 * offset[(size_t) gliding[(size_t) g]];
        int last = g + 1;
        while (last < numGliding && spreadAmount * 0.5 * offset[(size_t) gliding[(size_t) last]] == line)
            ++last;
        addGliding (table, gliding.data() + g, last - g, spanOffset, count, sumLeft, sumRight);
        g = last;
    }

    if (active >= 2)
    {
        removeSlowDrift (sumLeft, sumRight, count, highPassLeft, highPassRight, highPassCoefficient);
    }
    if (store)
        for (int i = 0; i < count; ++i)
        {
            outLeft[i] = sumLeft[i] * layerGainLeft;
            outRight[i] = sumRight[i] * layerGainRight;
        }
    else
        for (int i = 0; i < count; ++i)
        {
            outLeft[i] += sumLeft[i] * layerGainLeft;
            outRight[i] += sumRight[i] * layerGainRight;
        }
}
} // namespace glimmerkey::instruments

#undef GK_AVX2_TARGET
#undef GK_OSC_AVX2
