#pragma once

#include <complex>
#include <memory>

namespace glimmerkey::platform
{
/** A real-input FFT of one power-of-two size through FFTW (single precision), with its buffers.

    JUCE's FFT on Linux is its scalar fallback engine: a 16,384-point complex transform there costs
    several times FFTW's real one, which made the audio-to-notes pitch evidence (two transforms per
    window every 5 ms hop) take seconds for a 30 s line (see bench/spectral), and the live voice
    tracker's three transforms per frame most of its time (see bench/voice). Windows and power
    spectra are real, so the real-to-complex and complex-to-real forms do the same work in half the
    size.

    Planning is not thread-safe in FFTW, so plans are made and destroyed under one lock; running
    a plan is, and each object owns its own plans and buffers. Not for the audio thread: building
    one allocates. */
class RealFft
{
public:
    explicit RealFft (int order);
    ~RealFft();
    RealFft (const RealFft&) = delete;
    RealFft& operator= (const RealFft&) = delete;

    int size() const noexcept { return n; }

    /** size() real samples, the forward transform's input, which the transforms leave as they are
        (so zero padding written once stays). Zeroed at construction. */
    float* input() noexcept { return in; }
    /** size() / 2 + 1 bins, DC to Nyquist: the forward transform's output, the inverse's input. */
    std::complex<float>* bins() noexcept { return complex; }
    /** size() real samples: the inverse transform's output. */
    const float* output() const noexcept { return out; }

    /** input() to bins(). */
    void forward() noexcept;
    /** bins() to output(), unnormalised (size() times the inverse DFT); overwrites bins(). */
    void inverse() noexcept;

private:
    struct Plans;
    void release() noexcept;

    int n;
    float* in = nullptr;
    float* out = nullptr;
    std::complex<float>* complex = nullptr;
    std::unique_ptr<Plans> plans;
};
} // namespace glimmerkey::platform
