#pragma once

#include "spectral/SpectralAnalyzer.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace glimmerkey::spectral
{
/** One entry of the scan layer list: what the list shows and the analyzer doing the work. */
struct ScanLayer
{
    int id = 0;
    juce::String name;
    std::shared_ptr<SpectralAnalyzer> analyzer = std::make_shared<SpectralAnalyzer>();
    int sourceKind = 0; ///< 1 a render of the sketch made for the scan, 0 a file the user chose
    juce::String path;
    bool deleteFileOnRemove = false;
    int swatchPreset = 0;
    float opacity = 1.0f;
    bool visible = true;
    bool solo = false;
};
} // namespace glimmerkey::spectral
