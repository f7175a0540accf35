#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace glimmerkey::extract
{
/** How `analyzePitchEvidence` sizes its analysis (0 for a size chooses it from the rate and band). */
struct EvidenceSettings
{
    std::int32_t frameSize = 0;
    std::int32_t hop = 0;
    double minHz = 30.0;
    double maxHz = 4200.0;
    float candidateThreshold = 0.6f;
    std::int64_t maxSamples = 57'600'000;
};

/** One hop of pitch evidence (64 bytes). */
struct EvidenceFrame
{
    struct Candidate
    {
        float frequency = 0.0f;
        float weight = 0.0f;
    };
    Candidate candidates[4];
    std::int32_t candidateCount = 0;
    float confidence = 0.0f;
    float periodicity = 0.0f;
    float levelDb = -120.0f;
    float onsetStrength = 0.0f;
    float flatness = 1.0f;
    float hopLevelDb = -120.0f;
    bool usedShortWindow = false;
};

/** Per-hop pitch candidates, voicing, levels and onsets of a block of mono samples. */
struct PitchEvidence
{
    std::int32_t hop = 0;
    std::int32_t frameSize = 0;
    std::int32_t shortFrameSize = 0;
    std::int32_t centreOffset = 0;
    std::int32_t edgeOffset = 0;
    double sampleRate = 0.0;
    std::int64_t firstFrameOffset = 0;
    std::int64_t sampleCount = 0;
    double lowestHz = 0.0, highestHz = 0.0;
    juce::String engine;
    std::vector<EvidenceFrame> frames;

    /** Seconds from the first input sample to frame i's centre, and to its edge point. */
    double centreTime (std::int64_t i) const noexcept;
    double edgeTime (std::int64_t i) const noexcept;
};

/** The engine id computed evidence carries. */
inline const char* const nativeYinEngine = "native-yin/2";

/** Two-window difference-function (YIN) analysis of mono samples; empty frames on invalid input or
    when cancelled. Runs on a worker; allocates its buffers once per call. */
PitchEvidence analyzePitchEvidence (const float* samples, std::int64_t count, double sampleRate, const EvidenceSettings& settings,
                                    const std::atomic<bool>* cancel);
} // namespace glimmerkey::extract
