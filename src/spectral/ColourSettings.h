#pragma once

#include "spectral/GradientStops.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace glimmerkey::spectral
{
/** A layer's look, copied into every colour render request. */
struct ColourSettings
{
    bool customCurve = false;
    std::vector<std::pair<float, float>> curvePoints;
    float thresholdDb = -74.0f;
    float brightness = 4.0f;
    float lineWidth = 0.0f;
    float knee = 0.5f;
    float noiseSuppression = 0.2f;
    std::int32_t octaveShift = 0;
    bool wholeLayerLevelReference = false;
    std::int32_t ridgeSmoothing = 1;
    std::int32_t lookupMap = 0; ///< 0..4 a built-in map, -1 the custom gradient lookup
    std::vector<GradientStop> lookupStops;
    ColourLookup lookup {};
    std::uint32_t tint = 0;
    std::int32_t generation = 0;
};
} // namespace glimmerkey::spectral
