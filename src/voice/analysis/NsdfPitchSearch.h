#pragma once

#include "platform/RealFft.h"

#include <juce_core/juce_core.h>

#include <array>
#include <utility>

namespace glimmerkey::voice
{
/** The period search of the pitch tracker: the normalised square difference function of a
    1024-sample buffer (McLeod's method), its key maxima, the choice of a period with a bonus for
    staying near the previous one, an octave guard, and parabolic refinement.

    The autocorrelation terms come from one 2048-point real FFT of the zero-padded buffer (FFTW,
    through `platform::RealFft`) rather than the direct sum over every lag: the direct sum in double
    precision costs about 0.5 M multiply-adds per frame, several times the FFT's cost at the hops the
    live analysis runs (see the tracker benchmark), and both agree to within float rounding. JUCE's
    own FFT on Linux is its scalar fallback, which cost the tracker most of its frame.

    Whether anything sounds at a candidate period is read from two frequencies of the tapered
    buffer by a Goertzel pair of its own rather than a JUCE transform: JUCE offers whole transforms
    only, and the pair is one pass over the buffer, run only when a shorter maximum divides the
    chosen period (the tracker benchmark of two notes at once shows about 3 % on such frames). */
class NsdfPitchSearch
{
public:
    static constexpr int windowSize = 1024;
    static constexpr int maxKeyMaxima = 32;

    struct Result
    {
        bool accepted = false;   ///< a period was found and kept
        int lag = 0;
        float confidence = 0.0f;
        float pitch = 0.0f;      ///< MIDI note number
    };

    NsdfPitchSearch();

    /** Forgets the tracked period (a new stream). Frames without pitch start at 999. */
    void reset() noexcept;

    /** Counts a frame in which no pitch was found. */
    void countFrameWithoutPitch() noexcept;

    /** Searches the newest 1024 samples `x` at `rate` for the fundamental period. */
    Result search (const float* x, double rate) noexcept;

    /** The largest of 0 and the function's values at lags lag - radius .. lag + radius that are at
        least the shortest period searched; lags of 992 and more count as 0. Valid after `search`. */
    float nsdfNear (int lag, int radius) const noexcept;
    float nsdfAt (int lag) const noexcept { return lag >= 0 && lag <= currentMaxLag ? nsdf[(size_t) lag] : 0.0f; }
    int minLag() const noexcept { return currentMinLag; }
    int maxLag() const noexcept { return currentMaxLag; }
    int framesWithoutPitch() const noexcept { return withoutPitch; }

private:
    struct KeyMaximum
    {
        int lag = 0;
        float value = 0.0f;
    };

    void computeFunction (const float* x) noexcept;
    float valueAtAnyLag (int lag) const noexcept;
    int findKeyMaxima (std::array<KeyMaximum, maxKeyMaxima>& keys) const noexcept;
    int releaseSubharmonic (const std::array<KeyMaximum, maxKeyMaxima>& keys, int keyCount, int lag, float threshold,
                            const float* x, double rate) const noexcept;
    /** How many times `shorter` fits into `lag` (the nearest whole number), or 0 when that
        multiple misses the lag by more than 3 %. */
    static int multipleOf (int shorter, int lag) noexcept;
    int leaveSubharmonicOfTwoNotes (const std::array<KeyMaximum, maxKeyMaxima>& keys, int keyCount, int lag,
                                    const float* x, double rate) const noexcept;
    std::pair<double, double> powersAt (const float* x, double rate, double hzA, double hzB) const noexcept;

    /** A shorter maximum at least this strong takes over from a chosen period whose own frequency
        is silent, that is below `silentFundamental` times the shorter period's power (-50 dB). */
    static constexpr float minSoundingValue = 0.2f;
    static constexpr double silentFundamental = 1e-5;
    /** After a note change, a multiple of a sounding period whose own frequency lies this far under
        that period's is a sub-harmonic, not a new note: -10 dB while a second note shows beside
        it, -25 dB when that period alone is new. */
    static constexpr double subharmonicGap = 0.1;
    static constexpr double silentOwnFrequency = 0.003;

    platform::RealFft fft { 11 };
    std::array<float, windowSize> taper {};
    std::array<float, windowSize> autocorrelation {}; ///< r(tau) for every lag 0..1023
    std::array<double, windowSize + 1> squares {}; ///< prefix sums of x²
    std::array<float, windowSize / 2 + 1> nsdf {};
    int currentMinLag = 2, currentMaxLag = 2;

    int previousLag = 0;
    int withoutPitch = 999;
    int anchorLag = 0;
    int framesSinceAnchor = 0;
};
} // namespace glimmerkey::voice
