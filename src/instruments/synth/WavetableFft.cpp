#include "instruments/synth/WavetableFft.h"

#include <algorithm>

namespace glimmerkey::instruments
{
WavetableFft::WavetableFft() : fft (11), in ((size_t) size), out ((size_t) size)
{
    static_assert (size == 1 << 11, "the FFT order must match the frame size");
}

void WavetableFft::inversePair (const Complex* a, int countA, float* outA, const Complex* b, int countB,
                                float* outB) noexcept
{
    countA = outA != nullptr ? std::clamp (countA, 0, maxBin) : 0;
    countB = outB != nullptr ? std::clamp (countB, 0, maxBin) : 0;
    std::fill (in.begin(), in.end(), juce::dsp::Complex<float> {});
    // z = A + iB with both spectra Hermitian: z[n] = A[n] + i B[n], z[N-n] = conj (A[n]) + i conj (B[n]).
    const int top = std::max (countA, countB);
    for (int n = 1; n <= top; ++n)
    {
        const Complex an = n <= countA ? a[n - 1] : Complex {};
        const Complex bn = n <= countB ? b[n - 1] : Complex {};
        const Complex ibn (-bn.imag(), bn.real());
        const Complex ibnMirror (bn.imag(), bn.real()); // i * conj (bn)
        in[(size_t) n] = an + ibn;
        in[(size_t) (size - n)] = std::conj (an) + ibnMirror;
    }
    fft.perform (in.data(), out.data(), true);
    for (int k = 0; k < size; ++k)
    {
        if (outA != nullptr)
            outA[k] = out[(size_t) k].real();
        if (outB != nullptr)
            outB[k] = out[(size_t) k].imag();
    }
}

void WavetableFft::forwardPair (const float* x, Complex* spectrumX, const float* y, Complex* spectrumY) noexcept
{
    for (int k = 0; k < size; ++k)
        in[(size_t) k] = { x[k], y != nullptr ? y[k] : 0.0f };
    fft.perform (in.data(), out.data(), false);
    // Z = X + iY: X[k] = (Z[k] + conj Z[N-k]) / 2, Y[k] = (Z[k] - conj Z[N-k]) / 2i.
    for (int k = 0; k < size; ++k)
    {
        const Complex zk = out[(size_t) k];
        const Complex zm = std::conj (Complex (out[(size_t) ((size - k) & (size - 1))]));
        spectrumX[k] = (zk + zm) * 0.5f;
        if (spectrumY != nullptr)
        {
            const Complex d = (zk - zm) * 0.5f;
            spectrumY[k] = Complex (d.imag(), -d.real()); // divide by i
        }
    }
}
} // namespace glimmerkey::instruments
