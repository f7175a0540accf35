#pragma once

#include "pianoroll/paint/RibbonInput.h"

#include <vector>

namespace glimmerkey::pianoroll
{
/** A smooth band along a bent note's pitch whose thickness follows the width source, with round
    end caps; at most 2000 segments. Keeps its buffers between notes (one painting thread). */
class MitredRibbon
{
public:
    void build (const RibbonInput& input, juce::Path& path);
    int segmentCount() const noexcept { return K; }

    static constexpr int maxSegments = 2000;

private:
    std::vector<float> cx, cy, values, smoothed, ax, ay, bx, by;
    int K = 0;
};
} // namespace glimmerkey::pianoroll
