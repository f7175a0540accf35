#pragma once

#include "spectral/ColourSettings.h"
#include "spectral/FineViewport.h"
#include "spectral/SpectralAnalysisSnapshot.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <vector>

namespace glimmerkey::spectral
{
/** The visible part of a layer at screen resolution, its peaks drawn as thin ridge lines that
    follow each partial from frame to frame. Where `detail` (a finer analysis of part of the view,
    may be null) covers the view it is drawn instead of the snapshot. Row 0 is the viewport's top.
    Empty when cancelled or when the snapshot or viewport is unusable; `scratch` is reused. */
juce::Image renderFineImage (const SpectralAnalysisSnapshot& snapshot, const ColourSettings& settings, const FineViewport& viewport,
                             std::vector<float>& scratch, const std::atomic<bool>& cancel, const SpectralAnalysisSnapshot* detail = nullptr);
} // namespace glimmerkey::spectral
