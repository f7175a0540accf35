// The render half of SoundFontEngine: each voice's 64-sample sub-blocks read from the 16-bit pool
// with Catmull-Rom interpolation and loop wrapping, low-pass filtered, scaled and mixed.
//
// Own DSP rather than JUCE's: the reads work on the font's 16-bit pool with per-voice loop points
// (JUCE's interpolators read float streams and keep their own history), and the filter's cutoff
// follows the modulators every sub-block on the audio thread, where juce::dsp::IIR::Coefficients
// would allocate a new reference-counted object per change. The three passes (read, filter,
// scale and mix) are split because the filter's feedback is the one serial chain: reading and
// scaling around it then overlap freely (SoundFontRenderBench and the side-by-side with
// fluidsynth in scripts/compare-soundfont.sh measure them).
#include "instruments/soundfont/SoundFontEngine.h"

#include "instruments/soundfont/SoundFontEnvelope.h"

#include <emmintrin.h> // SSE2, which every x86-64 processor has
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define GK_SF2_AVX2 1
#endif

#include <algorithm>
#include <atomic>
#include <cmath>

namespace glimmerkey::instruments
{
namespace
{
float voiceGainFromDb (float db) noexcept { return db <= -100.0f ? 0.0f : std::pow (10.0f, db / 20.0f); }

void advanceLfo (SoundFontEngine::Lfo& lfo, int n) noexcept
{
    if (lfo.samplesUntilStart > n)
    {
        lfo.samplesUntilStart -= n;
        return;
    }
    lfo.samplesUntilStart = 0;
    lfo.level += lfo.step * (float) n;
    if (lfo.level > 1.0f)
    {
        lfo.step = -lfo.step;
        lfo.level = 2.0f - lfo.level;
    }
    else if (lfo.level < -1.0f)
    {
        lfo.step = -lfo.step;
        lfo.level = -2.0f - lfo.level;
    }
    // A rate so fast that one sub-block crosses more than a whole swing stays inside the triangle.
    lfo.level = std::clamp (lfo.level, -1.0f, 1.0f);
}

/** Runs the voice's low-pass over its m samples in place. Direct form I: the feedback path is one
    multiply and one subtraction long, where the transposed form chains three operations per
    sample, and this loop is bound by that chain. */
void filterSamples (SoundFontEngine::Lowpass& f, float* x, int m) noexcept
{
    double y1 = f.z1, y2 = f.z2, x1 = f.x1, x2 = f.x2;
    const double a0 = f.a0, a1 = f.a1, b1 = f.b1, b2 = f.b2;
    for (int k = 0; k < m; ++k)
    {
        const double in = x[k];
        const double y = (a0 * (in + x2) + a1 * x1 - b2 * y2) - b1 * y1;
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = y;
        x[k] = (float) y;
    }
    f.z1 = y1;
    f.z2 = y2;
    f.x1 = x1;
    f.x2 = x2;
}

/** Two voices' low-pass state side by side in the two lanes of each vector: the lanes do exactly
    the scalar `filterSamples` arithmetic (double, no fused multiply-add), one chain for both. */
struct LowpassLanes
{
    __m128d a0, a1, b1, b2, y1, y2, x1, x2;

    LowpassLanes (const SoundFontEngine::Lowpass& f, const SoundFontEngine::Lowpass& g) noexcept
        : a0 (_mm_set_pd (g.a0, f.a0)), a1 (_mm_set_pd (g.a1, f.a1)), b1 (_mm_set_pd (g.b1, f.b1)), b2 (_mm_set_pd (g.b2, f.b2)),
          y1 (_mm_set_pd (g.z1, f.z1)), y2 (_mm_set_pd (g.z2, f.z2)), x1 (_mm_set_pd (g.x1, f.x1)), x2 (_mm_set_pd (g.x2, f.x2))
    {
    }
    void store (SoundFontEngine::Lowpass& f, SoundFontEngine::Lowpass& g) const noexcept
    {
        f.z1 = _mm_cvtsd_f64 (y1);
        g.z1 = _mm_cvtsd_f64 (_mm_unpackhi_pd (y1, y1));
        f.z2 = _mm_cvtsd_f64 (y2);
        g.z2 = _mm_cvtsd_f64 (_mm_unpackhi_pd (y2, y2));
        f.x1 = _mm_cvtsd_f64 (x1);
        g.x1 = _mm_cvtsd_f64 (_mm_unpackhi_pd (x1, x1));
        f.x2 = _mm_cvtsd_f64 (x2);
        g.x2 = _mm_cvtsd_f64 (_mm_unpackhi_pd (x2, x2));
    }
    /** Sample k of x (lane 0) and of y (lane 1) through the two filters, in place. */
    void run (float* x, float* y, int k) noexcept
    {
        const __m128d in = _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (x + k), _mm_load_ss (y + k)));
        const __m128d out = _mm_sub_pd (_mm_sub_pd (_mm_add_pd (_mm_mul_pd (a0, _mm_add_pd (in, x2)), _mm_mul_pd (a1, x1)), _mm_mul_pd (b2, y2)),
                                        _mm_mul_pd (b1, y1));
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = out;
        const __m128 narrow = _mm_cvtpd_ps (out);
        _mm_store_ss (x + k, narrow);
        _mm_store_ss (y + k, _mm_shuffle_ps (narrow, narrow, 1));
    }
};

/** Up to four voices' low-passes over their samples at once, each exactly as `filterSamples`
    runs it: the feedback chains are independent, so two lanes of a vector take two voices and
    two vectors run side by side. Where the voices' lengths differ the rest goes one by one. */
void filterSampleGroup (SoundFontEngine::Lowpass* const* filters, float* const* samples, const int* lengths, int count) noexcept
{
    int done = 0;
    if (count == 4)
    {
        done = std::min (std::min (lengths[0], lengths[1]), std::min (lengths[2], lengths[3]));
        LowpassLanes first (*filters[0], *filters[1]), second (*filters[2], *filters[3]);
        for (int k = 0; k < done; ++k)
        {
            first.run (samples[0], samples[1], k);
            second.run (samples[2], samples[3], k);
        }
        first.store (*filters[0], *filters[1]);
        second.store (*filters[2], *filters[3]);
    }
    else if (count >= 2)
    {
        done = std::min (lengths[0], lengths[1]);
        LowpassLanes pair (*filters[0], *filters[1]);
        for (int k = 0; k < done; ++k)
            pair.run (samples[0], samples[1], k);
        pair.store (*filters[0], *filters[1]);
        if (count == 3)
            filterSamples (*filters[2], samples[2], lengths[2]);
    }
    for (int i = 0; i < count; ++i)
        if (! (count == 3 && i == 2))
            filterSamples (*filters[i], samples[i] + done, lengths[i] - done);
}

/** Scales m samples by a gain that starts at `gain` and moves by `gainStep` a sample. */
void scaleSamples (float* x, int m, float gain, float gainStep) noexcept
{
    if (gainStep == 0.0f)
    {
        for (int k = 0; k < m; ++k)
            x[k] *= gain;
        return;
    }
    for (int k = 0; k < m; ++k)
    {
        x[k] *= gain;
        gain += gainStep;
    }
}

/** Adds a voice's m samples (already scaled by its gain) into the output at `frame`, in the
    layout the output mode names. A separate pass over a small buffer, so it vectorises. */
void mixInto (const float* voice, int m, float* out, int frame, int blockLength, int32_t mode, float left, float right) noexcept
{
    if (mode == SoundFontEngine::interleaved)
    {
        float* o = out + 2 * frame;
        for (int k = 0; k < m; ++k)
        {
            o[2 * k] += voice[k] * left;
            o[2 * k + 1] += voice[k] * right;
        }
    }
    else if (mode == SoundFontEngine::blocks)
    {
        float* l = out + frame;
        float* r = out + blockLength + frame;
        for (int k = 0; k < m; ++k)
            l[k] += voice[k] * left;
        for (int k = 0; k < m; ++k)
            r[k] += voice[k] * right;
    }
    else
    {
        float* o = out + frame;
        for (int k = 0; k < m; ++k)
            o[k] += voice[k];
    }
}
/** Catmull-Rom at fraction t between p1 and p2, from 16-bit taps as floats. */
inline float catmullRom (float p0, float p1, float p2, float p3, float t) noexcept
{
    constexpr float toFloat = 1.0f / 32767.0f;
    return (((p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3 + (1.5f * (p1 - p2) + 0.5f * (p3 - p0)) * t) * t + 0.5f * (p2 - p0)) * t + p1)
           * toFloat;
}

/** Four taps pool[i - 1 .. i + 2] as floats, one 8-byte read. */
inline __m128 tapsAt (const int16_t* pool, int32_t i) noexcept
{
    const __m128i taps = _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (pool + i - 1));
    return _mm_cvtepi32_ps (_mm_srai_epi32 (_mm_unpacklo_epi16 (taps, taps), 16));
}

#if GK_SF2_AVX2
/** Whether this processor runs the 8-lane reads: the build targets plain x86-64, so they are
    compiled for AVX2 on their own and chosen when the program starts. They do the 4-lane reads'
    float operations in the same order (no fused multiply-add): the samples are the same to the bit. */
const bool soundFontHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();

std::atomic<bool> soundFontWideReadsAllowed { true };

/** `readPlainRun`'s loop eight samples at a time, over whole groups of eight; returns how many it
    read. Sample l's taps and sample l + 4's share a row (low and high half), so the rows transpose
    half by half straight into the eight samples' taps in order. */
__attribute__ ((target ("avx2"))) int readPlainRunAvx2 (const int16_t* pool, double start, double step, float* out, int count) noexcept
{
    const __m256d steps = _mm256_set1_pd (step), origin = _mm256_set1_pd (start);
    const __m256 half = _mm256_set1_ps (0.5f), oneHalf = _mm256_set1_ps (1.5f), two = _mm256_set1_ps (2.0f),
                 twoHalf = _mm256_set1_ps (2.5f), toFloat = _mm256_set1_ps (1.0f / 32767.0f);
    alignas (16) int32_t index[8];
    // The sample numbers j .. j + 7 as doubles, counted up by 8 (exact: they stay far below 2^53).
    __m256d numbersLo = _mm256_setr_pd (0.0, 1.0, 2.0, 3.0), numbersHi = _mm256_setr_pd (4.0, 5.0, 6.0, 7.0);
    const __m256d eight = _mm256_set1_pd (8.0);
    int j = 0;
    for (; j + 8 <= count; j += 8)
    {
        const __m256d lo = _mm256_add_pd (origin, _mm256_mul_pd (numbersLo, steps));
        const __m256d hi = _mm256_add_pd (origin, _mm256_mul_pd (numbersHi, steps));
        numbersLo = _mm256_add_pd (numbersLo, eight);
        numbersHi = _mm256_add_pd (numbersHi, eight);
        const __m128i iLo = _mm256_cvttpd_epi32 (lo), iHi = _mm256_cvttpd_epi32 (hi);
        const __m256 t = _mm256_set_m128 (_mm256_cvtpd_ps (_mm256_sub_pd (hi, _mm256_cvtepi32_pd (iHi))),
                                          _mm256_cvtpd_ps (_mm256_sub_pd (lo, _mm256_cvtepi32_pd (iLo))));
        _mm_store_si128 (reinterpret_cast<__m128i*> (index), iLo);
        _mm_store_si128 (reinterpret_cast<__m128i*> (index + 4), iHi);
        __m256 rows[4];
        for (int l = 0; l < 4; ++l)
        {
            const __m128i taps = _mm_unpacklo_epi64 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (pool + index[l] - 1)),
                                                     _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (pool + index[l + 4] - 1)));
            rows[l] = _mm256_cvtepi32_ps (_mm256_cvtepi16_epi32 (taps));
        }
        const __m256 t0 = _mm256_unpacklo_ps (rows[0], rows[1]), t1 = _mm256_unpackhi_ps (rows[0], rows[1]);
        const __m256 t2 = _mm256_unpacklo_ps (rows[2], rows[3]), t3 = _mm256_unpackhi_ps (rows[2], rows[3]);
        const __m256 p0 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (1, 0, 1, 0)), p1 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (3, 2, 3, 2));
        const __m256 p2 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (1, 0, 1, 0)), p3 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (3, 2, 3, 2));
        const __m256 a = _mm256_add_ps (_mm256_mul_ps (oneHalf, _mm256_sub_ps (p1, p2)), _mm256_mul_ps (half, _mm256_sub_ps (p3, p0)));
        const __m256 c = _mm256_sub_ps (_mm256_add_ps (_mm256_sub_ps (p0, _mm256_mul_ps (twoHalf, p1)), _mm256_mul_ps (two, p2)),
                                        _mm256_mul_ps (half, p3));
        __m256 y = _mm256_mul_ps (_mm256_add_ps (c, _mm256_mul_ps (a, t)), t);
        y = _mm256_mul_ps (_mm256_add_ps (y, _mm256_mul_ps (half, _mm256_sub_ps (p2, p0))), t);
        _mm256_storeu_ps (out + j, _mm256_mul_ps (_mm256_add_ps (y, p1), toFloat));
    }
    return j;
}
#endif

/** Reads `count` samples at start, start + step, ... where every sample's four taps lie inside
    the pool region (the caller's guarantee): four samples at a time (eight where the processor
    has AVX2), their taps loaded together and transposed so the interpolation runs on all of them
    at once, in the scalar form's order of operations. Positions are start + j x step (one
    rounding each). */
void readPlainRun (const int16_t* pool, double start, double step, float* out, int count) noexcept
{
    int j = 0;
#if GK_SF2_AVX2
    if (soundFontHasAvx2 && soundFontWideReadsAllowed.load (std::memory_order_relaxed))
        j = readPlainRunAvx2 (pool, start, step, out, count);
#endif
    const __m128d steps = _mm_set1_pd (step), origin = _mm_set1_pd (start);
    const __m128 half = _mm_set1_ps (0.5f), oneHalf = _mm_set1_ps (1.5f), two = _mm_set1_ps (2.0f),
                 twoHalf = _mm_set1_ps (2.5f), toFloat = _mm_set1_ps (1.0f / 32767.0f);
    for (; j + 4 <= count; j += 4)
    {
        const __m128d lo = _mm_add_pd (origin, _mm_mul_pd (_mm_set_pd (j + 1, j), steps));
        const __m128d hi = _mm_add_pd (origin, _mm_mul_pd (_mm_set_pd (j + 3, j + 2), steps));
        const __m128i iLo = _mm_cvttpd_epi32 (lo), iHi = _mm_cvttpd_epi32 (hi);
        const __m128 t = _mm_movelh_ps (_mm_cvtpd_ps (_mm_sub_pd (lo, _mm_cvtepi32_pd (iLo))),
                                        _mm_cvtpd_ps (_mm_sub_pd (hi, _mm_cvtepi32_pd (iHi))));
        __m128 p0 = tapsAt (pool, _mm_cvtsi128_si32 (iLo)), p1 = tapsAt (pool, _mm_cvtsi128_si32 (_mm_srli_si128 (iLo, 4))),
               p2 = tapsAt (pool, _mm_cvtsi128_si32 (iHi)), p3 = tapsAt (pool, _mm_cvtsi128_si32 (_mm_srli_si128 (iHi, 4)));
        _MM_TRANSPOSE4_PS (p0, p1, p2, p3); // now p0 holds the four samples' first taps, and so on
        const __m128 a = _mm_add_ps (_mm_mul_ps (oneHalf, _mm_sub_ps (p1, p2)), _mm_mul_ps (half, _mm_sub_ps (p3, p0)));
        const __m128 c = _mm_sub_ps (_mm_add_ps (_mm_sub_ps (p0, _mm_mul_ps (twoHalf, p1)), _mm_mul_ps (two, p2)), _mm_mul_ps (half, p3));
        __m128 y = _mm_mul_ps (_mm_add_ps (c, _mm_mul_ps (a, t)), t);
        y = _mm_mul_ps (_mm_add_ps (y, _mm_mul_ps (half, _mm_sub_ps (p2, p0))), t);
        _mm_storeu_ps (out + j, _mm_mul_ps (_mm_add_ps (y, p1), toFloat));
    }
    for (; j < count; ++j)
    {
        const double position = start + j * step;
        const auto i = (uint32_t) position;
        const float t = (float) (position - i);
        out[j] = catmullRom (pool[i - 1], pool[i], pool[i + 1], pool[i + 2], t);
    }
}
} // namespace

void SoundFontEngine::allowWideReads (bool allowed) noexcept
{
#if GK_SF2_AVX2
    soundFontWideReadsAllowed.store (allowed, std::memory_order_relaxed);
#else
    (void) allowed;
#endif
}

float SoundFontEngine::interpolate (const Voice& v, uint32_t i, float x) const noexcept
{
    const Region& r = *v.region;
    const uint32_t last = r.end > r.offset ? r.end - 1 : r.offset;
    i = std::clamp (i, r.offset, last);
    const bool looping = v.loops();
    const auto next = [&] (uint32_t k) noexcept {
        const uint32_t j = (looping && k >= v.loopEnd) ? v.loopStart : k + 1;
        return j > last ? last : j;
    };
    const uint32_t i2 = next (i);
    const float p0 = sampleAt (i > r.offset ? i - 1 : i);
    const float p1 = sampleAt (i);
    const float p2 = sampleAt (i2);
    const float p3 = sampleAt (next (i2));
    return ((p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3 + (1.5f * (p1 - p2) + 0.5f * (p3 - p0)) * x) * x
            + 0.5f * (p2 - p0)) * x
           + p1;
}

void SoundFontEngine::wrapLoop (const Voice& v, double& position) noexcept
{
    // A modulo rather than repeated subtraction: however far one step overshoots (a short loop
    // played very high), the wrap takes the same time.
    if (v.loops() && position >= v.loopEnd + 1.0)
        position = v.loopStart + std::fmod (position - v.loopStart, (double) v.loopEnd - v.loopStart + 1.0);
}

int SoundFontEngine::readSamples (Voice& v, double step, float* x, int m) const noexcept
{
    const Region& r = *v.region;
    const double end = r.end;
    const bool looping = v.loops();
    // Where all four taps are plain neighbours inside the region (and before the loop's end),
    // they are read straight from the pool; elsewhere the guarded read handles the edges.
    const int64_t last = (int64_t) r.end - 1;
    const double fastLow = (double) r.offset + 1.0;
    const double fastEnd = (double) ((looping ? std::min<int64_t> (v.loopEnd, last) : last) - 2) + 1.0;
    const int16_t* pool = samples.data();

    double position = v.position;
    int k = 0;
    while (k < m)
    {
        if (position >= fastLow && position < fastEnd)
        {
            // A run that stays clear of the region's edges and the loop's end, a whole step short
            // of them, so nothing is checked per sample.
            const double room = (fastEnd - position) / step;
            const int run = room < (double) (m - k) ? (int) room : m - k;
            readPlainRun (pool, position, step, x + k, run);
            k += run;
            position += run * step;
            wrapLoop (v, position);
            if (k >= m)
                break;
        }
        if (position >= end)
            break;
        const auto i = (uint32_t) position;
        const float t = (float) (position - i);
        if (position >= fastLow && position < fastEnd)
            x[k] = catmullRom (pool[i - 1], pool[i], pool[i + 1], pool[i + 2], t);
        else
        {
            x[k] = interpolate (v, i, t);
        }
        ++k;
        position += step;
        wrapLoop (v, position);
    }
    v.position = position;
    return k;
}

float SoundFontEngine::loudestGain (const Voice& v) noexcept
{
    return voiceGainFromDb (v.noteGainDb + std::abs ((float) v.region->modLfoToVolume) * 0.1f);
}

bool SoundFontEngine::isSilent (const Voice& v, float& loudest) noexcept
{
    // Past its attack the envelope never rises again: once it is under -100 dB the voice is over
    // (a decayed piano note the pedal holds, a release that has faded). In release the channel's
    // gain is settled too, so the voice's whole output is what must be under -100 dB. Its loudest
    // gain is worked out once a block (`loudest` below 0 until then): nothing changes it within one.
    constexpr float silent = 1.0e-5f;
    const auto& env = v.ampEnv;
    if (env.segment < VoiceEnvelope::decay || env.segment > VoiceEnvelope::release)
        return false;
    if (env.level < silent)
        return true;
    if (env.segment != VoiceEnvelope::release)
        return false;
    if (loudest < 0.0f)
        loudest = loudestGain (v);
    return env.level * loudest < silent;
}

void SoundFontEngine::startRun (VoiceRun& run, Voice& v) const noexcept
{
    const Region& r = *v.region;
    run.voice = &v;
    run.finished = false;
    run.filterFollows = r.modLfoToFilterFc != 0 || r.modEnvToFilterFc != 0;
    run.pitchFollows = r.modEnvToPitch != 0 || r.modLfoToPitch != 0 || v.vibratoCents != 0.0f;
    run.gainFollows = r.modLfoToVolume != 0;
    run.modEnvRuns = r.modEnvToPitch != 0 || r.modEnvToFilterFc != 0;
    run.modLfoRuns = v.modLfo.step != 0.0f && (r.modLfoToPitch != 0 || r.modLfoToFilterFc != 0 || r.modLfoToVolume != 0);
    run.vibLfoRuns = v.vibLfo.step != 0.0f && v.vibratoCents != 0.0f;
    run.step = stepAt (v, v.pitchCents);
    run.gain = voiceGainFromDb (v.noteGainDb);
    run.loudest = -1.0f;
}

void SoundFontEngine::readSubBlock (VoiceRun& run, int m) const noexcept
{
    Voice& v = *run.voice;
    const Region& r = *v.region;
    const double rate = outputSampleRate > 0.0f ? outputSampleRate : 44100.0;
    // The pitch and cutoff hold one value through the sub-block: the modulation envelope's at the
    // sub-block's middle, so a sweep's steps lie either side of it rather than all behind it (half
    // a sub-block late, over a cent in a fast pitch drop).
    const int firstHalf = m / 2;
    if (run.modEnvRuns)
        SoundFontEnvelope::advance (v.modEnv, firstHalf, rate);
    if (run.filterFollows)
    {
        // A cutoff that holds still (a modulation envelope in its sustain) keeps its
        // coefficients.
        const double cents = r.modLfoToFilterFc * (double) v.modLfo.level + r.initialFilterFc + (double) v.filterFcOffset
                             + r.modEnvToFilterFc * (double) v.modEnv.level;
        if (cents != v.lowpass.cents)
        {
            setupLowpass (v.lowpass, cents, r.initialFilterQ, rate);
            v.lowpass.cents = cents;
        }
    }
    if (run.pitchFollows)
        run.step = stepAt (v, (double) v.vibratoCents * (double) v.vibLfo.level + r.modLfoToPitch * (double) v.modLfo.level
                                  + r.modEnvToPitch * (double) v.modEnv.level + v.pitchCents);
    if (run.gainFollows)
        run.gain = voiceGainFromDb (r.modLfoToVolume * 0.1f * v.modLfo.level + v.noteGainDb);
    const float amplitude = v.ampEnv.level;
    SoundFontEnvelope::advance (v.ampEnv, m, rate);
    if (run.modEnvRuns)
        SoundFontEnvelope::advance (v.modEnv, m - firstHalf, rate);
    if (run.modLfoRuns)
        advanceLfo (v.modLfo, m);
    if (run.vibLfoRuns)
        advanceLfo (v.vibLfo, m);

    run.fade = 1.0f;
    run.fadeStep = 0.0f;
    if (v.crossfadeState != 0)
    {
        const float g0 = crossfadeCurve (v, v.crossfadePos);
        const float next = std::min (1.0f, v.crossfadePos + (float) m * v.crossfadeStep);
        const float g1 = crossfadeCurve (v, next);
        v.crossfadePos = next;
        run.fade = g0;
        run.fadeStep = (g1 - g0) / (float) m;
    }

    run.level = amplitude * run.gain;
    run.produced = readSamples (v, run.step, run.samples, m);
}

void SoundFontEngine::finishSubBlock (VoiceRun& run, float* out, int frame, int blockLength) const noexcept
{
    Voice& v = *run.voice;
    const float gain = run.level * run.fade, gainStep = run.level * run.fadeStep;
    if (gainStep == 0.0f && outputMode == blocks)
    {
        // The usual case, in one pass: each sample scaled, then into both channels, as the two
        // passes below would.
        float* l = out + frame;
        float* r = out + blockLength + frame;
        const float left = v.panLeft, right = v.panRight;
        for (int k = 0; k < run.produced; ++k)
        {
            const float x = run.samples[k] * gain;
            l[k] += x * left;
            r[k] += x * right;
        }
    }
    else
    {
        scaleSamples (run.samples, run.produced, gain, gainStep);
        mixInto (run.samples, run.produced, out, frame, blockLength, outputMode, v.panLeft, v.panRight);
    }

    if (v.position >= v.region->end || v.ampEnv.segment == VoiceEnvelope::done || isSilent (v, run.loudest))
    {
        v.presetIndex = -1;
        run.finished = true;
        return;
    }
    if (v.crossfadeState != 0 && v.crossfadePos >= 1.0f)
    {
        if (v.crossfadeState < 0)
        {
            v.presetIndex = -1;
            run.finished = true;
            return;
        }
        v.crossfadeState = 0;
    }
}

void SoundFontEngine::renderVoice (Voice& v, float* out, int n)
{
    VoiceRun run;
    startRun (run, v);
    for (int done = 0; done < n && ! run.finished; done += 64)
    {
        readSubBlock (run, std::min (64, n - done));
        if (v.lowpass.active)
            filterSamples (v.lowpass, run.samples, run.produced);
        finishSubBlock (run, out, done, n);
    }
}

void SoundFontEngine::renderVoiceGroup (Voice* const* group, int count, float* out, int n)
{
    VoiceRun runs[maxGroup];
    for (int i = 0; i < count; ++i)
        startRun (runs[i], *group[i]);
    for (int done = 0; done < n; done += 64)
    {
        const int m = std::min (64, n - done);
        Lowpass* filters[maxGroup];
        float* samples[maxGroup];
        int lengths[maxGroup];
        int filtered = 0, playing = 0;
        for (int i = 0; i < count; ++i)
        {
            if (runs[i].finished)
                continue;
            ++playing;
            readSubBlock (runs[i], m);
            if (group[i]->lowpass.active)
            {
                filters[filtered] = &group[i]->lowpass;
                samples[filtered] = runs[i].samples;
                lengths[filtered++] = runs[i].produced;
            }
        }
        if (playing == 0)
            break;
        filterSampleGroup (filters, samples, lengths, filtered);
        for (int i = 0; i < count; ++i)
            if (! runs[i].finished)
                finishSubBlock (runs[i], out, done, n);
    }
}

void SoundFontEngine::renderFloat (float* buffer, int n)
{
    if (n <= 0)
        return;
    std::fill (buffer, buffer + (outputMode == mono ? n : 2 * n), 0.0f);
    ++renderCounter;
    const std::size_t count = voices.size();
    if (switchingEnabled == 0)
    {
        // Voices go in groups in pool order: every output sample still sums them in that order.
        Voice* group[maxGroup];
        int grouped = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            Voice& v = voices[i];
            if (v.isFree())
                continue;
            group[grouped++] = &v;
            if (grouped == maxGroup)
            {
                renderVoiceGroup (group, grouped, buffer, n);
                grouped = 0;
            }
        }
        if (grouped > 0)
            renderVoiceGroup (group, grouped, buffer, n);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        Voice& v = voices[i];
        if (v.isFree())
            continue;
        // A switch may start a voice in any free slot (growing the pool): voices go one by one.
        if (Voice* started = trySampleSwitch (v, n); started != nullptr && started < &v)
            renderVoice (*started, buffer, n);
        renderVoice (v, buffer, n);
    }
}
} // namespace glimmerkey::instruments

#undef GK_SF2_AVX2
