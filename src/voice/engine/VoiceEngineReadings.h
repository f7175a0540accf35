#pragma once

#include "voice/common/PublishedRecord.h"
#include "voice/engine/VoiceEventLog.h"

#include <array>
#include <atomic>

namespace glimmerkey::voice
{
/** What the voice engine publishes for the panel as it processes frames: the analysis thread
    writes these, the message thread reads them while the panel is shown. A plain block of atomics
    and lock-free records, so a view can read it through a const reference without reaching the
    engine's frame state. */
struct VoiceEngineReadings
{
    std::atomic<int> rangeDirection { 0 };       ///< -1 below the trusted range, +1 above, 0 inside
    std::atomic<float> lowestPitchHeard { 0.0f }, highestPitchHeard { 0.0f };
    std::atomic<bool> feedbackSuspected { false }, feedbackLatched { false };
    PublishedRecord<std::array<float, 16>> timbreCopy;
    std::atomic<int> classId { -1 };
    std::atomic<float> classMargin { 0.0f }, classFrontness { -1.0f }, classOpenness { -1.0f };
    std::atomic<float> f1Hz { -1.0f }, f2Hz { -1.0f };
    /** The latest frame's brightness and formant clarity (the guided setup's vowel holds). */
    std::atomic<float> brightnessNow { 0.0f }, resonanceNow { 0.0f };
    std::atomic<float> displayPitch { -1.0f }, displaySmoothed { -1.0f };
    /** The tracker's pitch of the latest frame before any correction (MIDI note units, 0 none):
        what the panel's key detection listens to, so it never hears the key it corrects to. */
    std::atomic<float> rawPitch { 0.0f };
    std::atomic<int> displayTarget { -1 };
    VoiceEventLog eventLog;
    VoiceTrace trace;
};
} // namespace glimmerkey::voice
