#pragma once

#include "instruments/synth/PlanarFft.h"

#include <complex>
#include <vector>

namespace glimmerkey::instruments
{
/** The 2048-point transforms the wavetable builder needs, on PlanarFft.

    Every signal here is real, so two of them share one complex transform: the second rides in
    the imaginary part. That halves the work of building a table (a factory table is 64 frames of
    nine band-limited passes each). Bin n of a spectrum is harmonic n; bins above 1023 are the
    mirror images and are never read, and the inverse divides by 2048, so a harmonic of amplitude
    a and phase p written as bin n = 1024 a (sin p - i cos p) comes back as a sin (2 pi n t + p).

    Message thread (or any thread that is not the audio thread): it allocates its work buffers. */
class WavetableFft
{
public:
    static constexpr int size = 2048;
    static constexpr int maxBin = size / 2 - 1; ///< highest harmonic a real frame can carry (1023)
    using Complex = std::complex<float>;

    WavetableFft();

    /** Real signals of the harmonics 1..countA of `a` and 1..countB of `b` (bins indexed by
        harmonic; the Hermitian mirrors are implied). Either output may be null. */
    void inversePair (const Complex* a, int countA, float* outA, const Complex* b, int countB, float* outB) noexcept;

    /** Spectra (bins 0..size-1) of two real frames; `y` and `spectrumY` may be null. */
    void forwardPair (const float* x, Complex* spectrumX, const float* y, Complex* spectrumY) noexcept;

private:
    PlanarFft fft;
    std::vector<float> re, im;
};
} // namespace glimmerkey::instruments
