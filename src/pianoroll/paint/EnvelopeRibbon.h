#pragma once

#include "pianoroll/paint/RibbonInput.h"

#include <vector>

namespace glimmerkey::pianoroll
{
/** The outline of a round pen of the curve's thickness swept along a bent note's pitch, built from
    min/max-decimated samples so that vibrato faster than the pixel grid still shows its full
    swing. Bounded work: at most 6000 samples and 12000 fine samples, at most three key points per
    sample, pen discs looked up at most 64 samples away. Keeps its buffers between notes (one
    painting thread). */
class EnvelopeRibbon
{
public:
    /** Builds the outline into `path` (cleared first); the columns stay readable afterwards. */
    void build (const RibbonInput& input, juce::Path& path);

    /** The outline's columns: x, top and bottom edge (first and last at the curve's ends). */
    const std::vector<float>& columnX() const noexcept { return colX; }
    const std::vector<float>& topEdge() const noexcept { return top; }
    const std::vector<float>& bottomEdge() const noexcept { return bottom; }
    /** Samples and fine samples of the last build (tests check the caps). */
    int sampleCount() const noexcept { return samples; }
    int fineSampleCount() const noexcept { return fineSamples; }

    static constexpr int maxSamples = 6000;
    static constexpr int maxFineSamples = 12000;

private:
    std::vector<float> fineY, minY, minX, maxY, maxX, radius;
    std::vector<float> colX, top, bottom;
    int samples = 0, fineSamples = 0;
};
} // namespace glimmerkey::pianoroll
