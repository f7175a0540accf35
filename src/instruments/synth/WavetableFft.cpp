#include "instruments/synth/WavetableFft.h"

#include <algorithm>

namespace glimmerkey::instruments
{
WavetableFft::WavetableFft() : fft (11), re ((size_t) size), im ((size_t) size)
{
    static_assert (size == 1 << 11, "the FFT order must match the frame size");
}

void WavetableFft::inversePair (const Complex* a, int countA, float* outA, const Complex* b, int countB,
                                float* outB) noexcept
{
    countA = outA != nullptr ? std::clamp (countA, 0, maxBin) : 0;
    countB = outB != nullptr ? std::clamp (countB, 0, maxBin) : 0;
    // z = A + iB with both spectra Hermitian: z[n] = A[n] + i B[n], z[N-n] = conj (A[n]) + i conj (B[n]).
    // Bins 1..top and their mirrors are all written below; only DC and the band between are cleared.
    const int top = std::max (countA, countB);
    re[0] = im[0] = 0.0f;
    std::fill (re.begin() + top + 1, re.end() - top, 0.0f);
    std::fill (im.begin() + top + 1, im.end() - top, 0.0f);
    for (int n = 1; n <= top; ++n)
    {
        const Complex an = n <= countA ? a[n - 1] : Complex {};
        const Complex bn = n <= countB ? b[n - 1] : Complex {};
        re[(size_t) n] = an.real() - bn.imag();
        im[(size_t) n] = an.imag() + bn.real();
        re[(size_t) (size - n)] = an.real() + bn.imag();  // conj (an) + i conj (bn)
        im[(size_t) (size - n)] = bn.real() - an.imag();
    }
    fft.inverse (re.data(), im.data());
    if (outA != nullptr)
        std::copy (re.begin(), re.end(), outA);
    if (outB != nullptr)
        std::copy (im.begin(), im.end(), outB);
}

void WavetableFft::forwardPair (const float* x, Complex* spectrumX, const float* y, Complex* spectrumY) noexcept
{
    std::copy (x, x + size, re.begin());
    if (y != nullptr)
        std::copy (y, y + size, im.begin());
    else
        std::fill (im.begin(), im.end(), 0.0f);
    fft.forward (re.data(), im.data());
    // Z = X + iY: X[k] = (Z[k] + conj Z[N-k]) / 2, Y[k] = (Z[k] - conj Z[N-k]) / 2i.
    for (int k = 0; k < size; ++k)
    {
        const auto m = (size_t) ((size - k) & (size - 1));
        const Complex zk (re[(size_t) k], im[(size_t) k]);
        const Complex zm (re[m], -im[m]);
        spectrumX[k] = (zk + zm) * 0.5f;
        if (spectrumY != nullptr)
        {
            const Complex d = (zk - zm) * 0.5f;
            spectrumY[k] = Complex (d.imag(), -d.real()); // divide by i
        }
    }
}
} // namespace glimmerkey::instruments
