#pragma once

#include "voice/analysis/TrackerFrame.h"
#include "voice/profile/CalibrationControls.h"
#include "voice/profile/VoiceProfile.h"

#include <array>
#include <atomic>
#include <vector>

namespace glimmerkey::voice
{
/** Measures one singer into a `VoiceProfile`: first the room's noise floor, then five vowels, each
    held four times (twice low, twice clearly higher). Fed the same frames as the voice engine, on
    the analysis thread; the panel starts and cancels it and reads the atomic progress values, and
    reads `profile` only once `done` is set. */
class VoiceCalibrator final : public CalibrationControls
{
public:
    enum State
    {
        idle = 0,
        noiseFloor = 1,
        vowelsStep = 2,
        finished = 3
    };

    /** Message thread, while idle or done: a new profile from the noise step. */
    void start() override;
    void cancel() noexcept override;
    bool isRunning() const noexcept override;
    /** Analysis thread: one frame; `sampleRate` gives each frame's duration (128 samples). */
    void processFrame (const TrackerFrame& frame, double sampleRate);
    /** Analysis thread: the frame goes to processFrame only while a step measures. */
    void measureFrame (const TrackerFrame& frame, double sampleRate)
    {
        const int s = state.load();
        if (s != idle && s != finished)
            processFrame (frame, sampleRate);
    }

    juce::String stepText() const override;
    juce::String instructionText() const override;
    int framesMeasured() const noexcept override { return frameCount.load(); }
    bool takeMeasuredProfile (VoiceProfile& out) override;

    VoiceProfile profile;
    std::atomic<int> state { idle };
    std::atomic<int> vowelIndex { 0 };
    std::atomic<int> holdsDone { 0 };
    std::atomic<float> progress { 0.0f };
    std::atomic<bool> tooNoisy { false };
    std::atomic<bool> done { false };
    std::atomic<int> frameCount { 0 };
    std::atomic<bool> voiced { false };
    std::atomic<float> lastLevel { 0.0f };

private:
    void noiseFrame (const TrackerFrame& frame, double frameMs);
    void vowelFrame (const TrackerFrame& frame, double frameMs);
    bool endHold (double frameMs);
    void completeVowel();
    void clearVowelStep();
    void clearHold();

    static float median (std::vector<float> values);

    std::vector<float> noiseSamples;
    int stepFrames = 0;
    int holdVoiced = 0;
    int holdGap = 0;
    float largestPeak = 0.0f;
    std::array<double, 16> timbreSums {};
    int timbreCount = 0;
    std::vector<float> holdF1, holdF2, holdBrightness, holdClarity, holdPitch;
    std::vector<float> vowelF1, vowelF2, vowelBrightness, vowelClarity, vowelPitch;
    int acceptedHolds = 0;
};
} // namespace glimmerkey::voice
