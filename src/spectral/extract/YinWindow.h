#pragma once

#include "platform/RealFft.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::extract
{
/** What one YIN window found: dips of the normalised difference as (lag, difference) in rising lag. */
struct YinFrameResult
{
    struct Candidate
    {
        double lag = 0.0;
        float difference = 1.0f;
    };
    std::vector<Candidate> candidates;
    float best = 1.0f;
    float flatness = 1.0f;
    bool analysed = false;

    /** The smallest lag among the candidates within `margin` of the best (0 without candidates). */
    double smallestLagNearBest (float margin) const noexcept;
};

/** The difference function of one window length through an FFT autocorrelation; keeps its FFT and
    scratch buffers between frames so a frame allocates nothing. */
class YinWindow
{
public:
    struct Band
    {
        int minLag = 2, maxLag = 2;
        double sampleRate = 48000.0, minHz = 30.0, maxHz = 4200.0;
        float threshold = 0.6f;
    };

    YinWindow (int windowLength, const Band& band);

    /** Analyses the window starting at `start` in `buffer` (not analysed when it does not fit). */
    const YinFrameResult& analyse (const float* buffer, std::int64_t bufferLength, std::int64_t start);

    int length() const noexcept { return size; }

private:
    int size;
    Band band;
    int fftSize;
    platform::RealFft fft;
    std::vector<double> energy, difference, normalised;
    YinFrameResult result;
};
} // namespace glimmerkey::extract
