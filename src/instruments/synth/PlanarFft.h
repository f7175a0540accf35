#pragma once

#include <vector>

namespace glimmerkey::instruments
{
/** A complex FFT of one power-of-two size on split (planar) real and imaginary arrays.

    Our own transform rather than JUCE's dsp::FFT: on Linux JUCE has only its scalar fallback
    engine, and a factory wavetable needs about 300 transforms of 2048 points; the benchmark
    BM_WavetableFftInverse shows JUCE's engine several times slower than this one, which kept
    building the 18 factory tables far above their time budget. FFTW would serve but is GPL.
    Iterative radix-2 decimation in time over split arrays with one contiguous twiddle row per
    stage, so the butterflies of every stage past the third are plain loops the compiler
    vectorises.

    The plan (twiddles, bit reversal) is built once by the constructor, which allocates;
    transforms allocate nothing. One instance per thread. */
class PlanarFft
{
public:
    /** A plan for 2^order points (order 1..16). */
    explicit PlanarFft (int order);

    int size() const noexcept { return n; }

    /** In place: re/im hold the input and receive the output. The forward transform uses
        e^(-2 pi i nk/N); the inverse uses e^(+2 pi i nk/N) and divides by N. */
    void forward (float* re, float* im) noexcept { transform (re, im, false); }
    void inverse (float* re, float* im) noexcept { transform (re, im, true); }

private:
    void transform (float* re, float* im, bool inverse) noexcept;

    int n;
    std::vector<int> reversed;  ///< pairs (i, j), i < j, swapped by the bit reversal
    std::vector<float> cosRow;  ///< per stage of half-size h >= 8: cos (pi j / h), j < h, rows back to back
    std::vector<float> sinRow;  ///< the same for sin (pi j / h)
};
} // namespace glimmerkey::instruments
