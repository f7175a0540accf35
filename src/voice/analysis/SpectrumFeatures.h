#pragma once

#include "platform/RealFft.h"

#include <array>

namespace glimmerkey::voice
{
/** The spectral measures of a pitch-tracker window: brightness and noise over 100..9000 Hz, and the
    positive spectral flux and centroid over 200..8000 Hz against the previous window. Keeps the
    previous magnitudes between calls. */
class SpectrumFeatures
{
public:
    static constexpr int windowSize = 1024;
    static constexpr int bins = windowSize / 2 + 1;

    struct Result
    {
        bool hasBand = false;    ///< the 100..9000 Hz magnitude sum exceeded 1e-9
        float brightness = 0.0f;
        float noise = 0.0f;
        float fluxNorm = 0.0f;
        float centroid200 = 0.0f;
    };

    SpectrumFeatures();

    /** Hann-windows the 1024 samples, takes their magnitude spectrum and measures it. */
    Result measure (const float* window, double sampleRate) noexcept;

    /** Silence: the previous spectrum fades, so a sound after a pause still shows as flux. */
    void decayPrevious() noexcept;

private:
    platform::RealFft fft { 10 };
    std::array<float, bins> magnitude {};
    std::array<float, windowSize> hann {};
    std::array<float, bins> previous {};
    bool previousExists = false;
};
} // namespace glimmerkey::voice
