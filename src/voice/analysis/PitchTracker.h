#pragma once

#include "voice/analysis/FormantAnalyser.h"
#include "voice/analysis/NsdfPitchSearch.h"
#include "voice/analysis/OnsetFollower.h"
#include "voice/analysis/RoughnessFollower.h"
#include "voice/analysis/SpectrumFeatures.h"
#include "voice/analysis/TrackerFrame.h"
#include "voice/analysis/TrackerSettings.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

namespace glimmerkey::voice
{
/** Turns a mono stream of samples into one `Frame` every hop: level, pitch with its confidence,
    brightness, noise, clipping, roughness, onsets and the vowel measures, always over the newest
    1024 samples. A plain object without threads: its owner prepares it and feeds it; settings may
    be changed from other threads (see `TrackerSettings`). Nothing is allocated after construction. */
class PitchTracker
{
public:
    using Frame = TrackerFrame;
    static constexpr int windowSize = 1024;
    static constexpr int ringSize = 2048;

    PitchTracker();

    /** Clears the rings and the period tracking for a new stream; level, roughness, onset and vowel
        state carry over. `hop` is clamped to 64..1024. */
    void prepare (double sampleRate, int hop);

    /** Feeds samples and appends every frame completed to `frames`. */
    void pushSamples (const float* samples, int count, std::vector<Frame>& frames);

    /** Feeds samples and hands every completed frame to `onFrame (Frame&)` (the live analysis
        thread's form, which allocates nothing). */
    template <typename OnFrame>
    void feed (const float* samples, int count, OnFrame&& onFrame)
    {
        const int factor = std::clamp (settings.decimation.load(), 1, 8);
        for (int i = 0; i < count; ++i)
            if (pushOne (samples[i], factor))
                onFrame (analyseFrame (scratchFrame));
    }

    /** Analyses the newest 1024 samples into `frame` and returns it. */
    Frame& analyseFrame (Frame& frame) noexcept;

    double getSampleRate() const noexcept { return sampleRate; }
    int getHop() const noexcept { return hop; }
    int64_t samplesFed() const noexcept { return fed; }

    TrackerSettings settings;

private:
    /** Stores one sample; true when a frame is due. */
    bool pushOne (float x, int factor) noexcept;
    void copyNewest (const std::array<float, ringSize>& ring, int writeIndex, float* out) const noexcept;

    double sampleRate = 44100.0;
    int hop = 256;

    std::array<float, ringSize> input {};
    int inputWrite = 0, inputFill = 0;
    int64_t fed = 0;
    std::array<float, ringSize> decimated {};
    int decimatedWrite = 0, decimatedFill = 0, decimationPhase = 0;
    std::array<float, 9> history {};
    int hopCounter = 0;

    std::array<float, windowSize> window {};
    std::array<float, windowSize> decimatedWindow {};
    Frame scratchFrame;

    SpectrumFeatures spectrum;
    NsdfPitchSearch pitchSearch;
    RoughnessFollower roughness;
    OnsetFollower onsets;
    FormantAnalyser formants;

    float levelHold = 0.0f;
    float loudFollower = 0.0f;
    int voicedRun = 999;

    JUCE_DECLARE_NON_COPYABLE (PitchTracker)
};
} // namespace glimmerkey::voice
