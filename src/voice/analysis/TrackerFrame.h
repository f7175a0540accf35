#pragma once

#include <array>
#include <cstdint>

namespace glimmerkey::voice
{
/** The analysis record of one hop of voice input (what `PitchTracker::Frame` names). Every field holds
    its "not measured" value until the stage that measures it fills it in. */
struct TrackerFrame
{
    int64_t position = 0;          ///< first input sample of the 1024-sample window since the last prepare
    float pitch = 0.0f;            ///< fractional MIDI note number, 0 = none
    float confidence = 0.0f;       ///< normalised-autocorrelation value at the chosen period
    float rms = 0.0f;              ///< level window RMS (linear)
    float peak = 0.0f;             ///< level window largest |sample|
    int32_t peakIndex = 0;         ///< window index of that sample (first occurrence)
    float openness = -1.0f;        ///< smoothed first-formant axis 0..1
    float frontness = -1.0f;       ///< smoothed second-formant axis 0..1
    float brightness = 0.0f;       ///< log spectral centroid, 0 at 450 Hz, 1 at 1500 Hz
    float noise = 0.0f;            ///< share of the 100..9000 Hz magnitude at 5 kHz and above
    float growl = 0.0f;            ///< sub-harmonic roughness, held with a slow decay
    float formantClarity = -1.0f;  ///< prominence of the found formants 0..1
    float onsetStrength = 0.0f;    ///< strength of an onset that ended in this frame
    float onsetCentroidHz = 0.0f;  ///< spectral centroid at that onset's flux peak
    float clip = 0.0f;             ///< amount of the window above the clip threshold 0..1
    float f1Hz = -1.0f;
    float f2Hz = -1.0f;
    std::array<float, 16> timbre {};
    bool timbreValid = false;
    std::array<float, 16> fastTimbre {};
    bool fastTimbreValid = false;
    float envelopeCentroid = 0.5f;
    int32_t classId = -1;
    float classFrontness = -1.0f;
    float classOpenness = -1.0f;
    float classMargin = 0.0f;
    float classWeight = 0.0f;
    float classStability = 0.0f;
};

/** Calibrated spectral-shape templates that the vowel stage matches `timbre` against. */
struct TemplateBank
{
    static constexpr int maxTemplates = 16;

    int count = 0;
    std::array<std::array<float, 16>, maxTemplates> vectors {};
    std::array<float, maxTemplates> pitchHz {};
    std::array<float, maxTemplates> frontness {};
    std::array<float, maxTemplates> openness {};
    std::array<int, maxTemplates> classId {};
};
} // namespace glimmerkey::voice
