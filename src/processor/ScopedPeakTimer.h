#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>

namespace glimmerkey::processor
{

/** Times a section and keeps a decaying peak in `target`: max(peak x 0.995, elapsed ms).
    Costs one flag test while switched off. */
class ScopedPeakTimer
{
public:
    ScopedPeakTimer (std::atomic<float>& peakTarget, bool enabled) noexcept
        : target (peakTarget), on (enabled), startMs (enabled ? juce::Time::getMillisecondCounterHiRes() : 0.0)
    {
    }

    ~ScopedPeakTimer()
    {
        if (on)
            record (target, (float) (juce::Time::getMillisecondCounterHiRes() - startMs));
    }

    static void record (std::atomic<float>& peak, float elapsedMs) noexcept
    {
        peak.store (std::max (peak.load (std::memory_order_relaxed) * 0.995f, elapsedMs), std::memory_order_relaxed);
    }

private:
    std::atomic<float>& target;
    const bool on;
    const double startMs;

    JUCE_DECLARE_NON_COPYABLE (ScopedPeakTimer)
};

} // namespace glimmerkey::processor
