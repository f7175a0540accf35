#pragma once

#include "spectral/ColourSettings.h"
#include "spectral/SpectralAnalysisSnapshot.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <vector>

namespace glimmerkey::spectral
{
/** The colour of an intensity: the custom lookup (lookupMap -1) or a built-in map; 0 (transparent)
    for no intensity. Premultiplied ARGB. */
std::uint32_t intensityColour (const ColourSettings& settings, float intensity) noexcept;

/** Each frame's level for the whole-layer reference: the peak maxima when there is one a frame,
    else the frame levels; empty when the snapshot has too few frame levels (each frame then stands
    on its own). */
std::vector<float> frameReferenceLevels (const SpectralAnalysisSnapshot& snapshot);

/** The whole analysis as an image: one column per frame, one row per quarter-semitone bin, the
    lowest bin at the bottom. Empty when cancelled or when the snapshot is unusable. `scratch` is
    reused between renders. */
juce::Image renderColourImage (const SpectralAnalysisSnapshot& snapshot, const ColourSettings& settings, std::vector<float>& scratch,
                               const std::atomic<bool>& cancel);
} // namespace glimmerkey::spectral
