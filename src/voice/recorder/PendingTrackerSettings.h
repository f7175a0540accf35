#pragma once

#include "voice/analysis/TrackerFrame.h"

#include <atomic>

namespace glimmerkey::voice
{
class PitchTracker;

/** The tracker settings a voice profile sets on the recorder, copied into every tracker it
    prepares: the live one and the private one of an offline analysis. */
struct PendingTrackerSettings
{
    std::atomic<float> f1LowHz { 250.0f }, f1HighHz { 900.0f };
    std::atomic<float> f2LowHz { 700.0f }, f2HighHz { 2500.0f };
    std::atomic<float> f2PriorLowHz { 700.0f }, f2PriorHighHz { 2500.0f };
    std::atomic<float> brightnessLow { 0.0f }, brightnessHigh { 1.0f };
    std::atomic<float> levelWindowMs { 21.0f };
    std::atomic<int> levelWindowSamples { 1008 };
    std::atomic<float> clipThreshold { 0.7f };
    std::atomic<float> templateLock { 0.8f };
    /** Message thread only. */
    TemplateBank templates;

    /** The level window in samples for `ms` at `sampleRate` (48000 when not set), 16..1024. */
    static int levelWindowFor (float ms, double sampleRate) noexcept;

    /** Writes every setting into the tracker; a bank holding templates becomes its first bank. */
    void pushInto (PitchTracker& tracker, double sampleRate) const noexcept;
};
} // namespace glimmerkey::voice
