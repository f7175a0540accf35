/*
 * Copies the stored settings into a tracker one atomic at a time, so a tracker running meanwhile
 * can briefly see old and new values mixed.
 */
#include "voice/recorder/PendingTrackerSettings.h"

#include "voice/analysis/PitchTracker.h"

#include <algorithm>

namespace glimmerkey::voice
{
int PendingTrackerSettings::levelWindowFor (float ms, double sampleRate) noexcept
{
    const double rate = sampleRate > 0.0 ? sampleRate : 48000.0;
    // 21 ms at 48000 gives 1008 samples; 100 ms would give 4800 and is held to 1024.
    return std::clamp ((int) (ms * rate / 1000.0), 16, 1024);
}

void PendingTrackerSettings::pushInto (PitchTracker& tracker, double sampleRate) const noexcept
{
    auto& s = tracker.settings;
    s.f1LowHz.store (f1LowHz.load());
    s.f1HighHz.store (f1HighHz.load());
    s.f2LowHz.store (f2LowHz.load());
    s.f2HighHz.store (f2HighHz.load());
    s.f2PriorLowHz.store (f2PriorLowHz.load());
    s.f2PriorHighHz.store (f2PriorHighHz.load());
    // Derived afresh from the milliseconds, since the sample count depends on this tracker's rate.
    s.levelWindowSamples.store (levelWindowFor (levelWindowMs.load(), sampleRate));
    s.brightnessLow.store (brightnessLow.load());
    s.brightnessHigh.store (brightnessHigh.load());
    s.templateLock.store (templateLock.load());
    s.clipThreshold.store (clipThreshold.load());
    // Through the double buffer: a live tracker may be matching against its active bank now.
    if (templates.count > 0)
        s.installTemplates (templates);
}
} // namespace glimmerkey::voice
