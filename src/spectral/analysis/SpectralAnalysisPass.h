#pragma once

#include "spectral/SpectralAnalysisSnapshot.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace glimmerkey::spectral
{
/** How one analysis pass reads its samples and places its frames on the timeline. */
struct AnalysisPassSettings
{
    double sampleRate = 48000.0;
    double tempo = 120.0;
    double anchorBeat = 0.0;
    int fftSize = 1024;
    int fftOrder = 10;
    int hop = 256;
    std::int64_t sampleOffset = 0; ///< where the samples lie in the layer's source (detail passes)
    double fileTempo = -1.0; ///< above 0: frames are placed on the file's beats (a stretched layer)
    double userOffsetBeats = 0.0;
    double mp3DelayBeats = 0.0;
    float referencePitch = 440.0f;
};

/** Where a pass reports its progress (none: no reports) and how it maps onto the run's 0..1. */
struct PassProgress
{
    std::function<void (float)> report;
    float base = 0.15f, scale = 0.7f;
};

/** One reassigned-frequency FFT pass: a dense quarter-semitone spectrogram and up to 24 peaks per
    frame, strided to at most 8192 output frames. False when cancelled (result then incomplete).
    Throws std::bad_alloc when the grid cannot be sized. */
bool analysePass (const float* samples, std::int64_t count, const AnalysisPassSettings& settings, SpectralAnalysisResult& result,
                  const std::atomic<bool>& cancel, const PassProgress& progress = {});

/** The five-resolution BLEND analysis (FFT 512..8192) combined by `blendMode` (0 weighted
    geometric mean, 1 maximum, 2 weighted sum). False when cancelled. */
bool blendAnalysis (const float* samples, std::int64_t count, const AnalysisPassSettings& settings, int overlap, int blendMode,
                    SpectralAnalysisResult& result, const std::atomic<bool>& cancel, const PassProgress& progress = {});

/** WSOLA time stretch to about count x factor samples; a copy when the input is too short or the
    factor out of range; empty when cancelled. */
std::vector<float> timeStretchWsola (const std::vector<float>& samples, double factor, const std::atomic<bool>& cancel);

/** The level-weighted median of the frames' strongest bins, as a MIDI pitch; -1 when nothing sounds. */
double medianPitchOf (const SpectralAnalysisResult& result);
} // namespace glimmerkey::spectral
