#pragma once

#include "spectral/SpectralSourceContext.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace glimmerkey::spectral
{
/** One spectral peak of a frame. */
struct SpectralPeak
{
    float pitch = 0.0f;     ///< MIDI, fractional
    float level = 0.0f;     ///< 0..1, the frame's strongest peak is 1
    float stability = 0.0f; ///< 1 when neighbouring bins agree on the frequency (a steady tone)
};

/** The pitch grid every scan view shares: 348 quarter-semitone bins from MIDI note 21. */
struct SpectralGrid
{
    static constexpr int binCount = 348;
    static constexpr float lowestPitch = 21.0f;
    static constexpr int maxFrames = 8192;
    static constexpr int maxPeaksPerFrame = 24;
};

/** What one analysis pass produces (kept only while a run or a detail analysis works). */
struct SpectralAnalysisResult
{
    std::vector<float> dense; ///< frames x 348, row-major
    std::vector<float> frameLevel;
    std::vector<SpectralPeak> peaks;
    std::vector<std::int32_t> peakOffsets; ///< frames + 1 entries
    std::vector<float> peakMax;
    std::int32_t frameCount = 0;
    double firstFrameBeat = 1.0e9, lastFrameBeat = -1.0e9;
    double hopBeats = 0.0, frameBeats = 0.0;
};

/** A published analysis; never changed after publication, read without locks through shared pointers. */
struct SpectralAnalysisSnapshot
{
    std::vector<float> dense; ///< each non-silent row peaks at 1
    std::vector<float> frameLevel;
    std::vector<float> peakMax;
    std::int32_t frameCount = 0;
    std::int32_t binCount = SpectralGrid::binCount;
    double spanStartBeat = 0.0, spanEndBeat = 0.0;
    double audioStartBeat = 0.0, audioEndBeat = 0.0;
    double frameBeats = 0.0;
    double tempo = 120.0;
    std::int32_t generation = 0;
    std::vector<SpectralPeak> peaks;
    std::vector<std::int32_t> peakOffsets;
    std::shared_ptr<const SpectralSourceContext> source;
};
} // namespace glimmerkey::spectral
