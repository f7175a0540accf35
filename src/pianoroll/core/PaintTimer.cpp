/*
 * Scoped timers that write a paint's duration into float slots owned by the caller, which must
 * outlive them.
 */
#include "pianoroll/core/PaintTimer.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
double paintClockMs() noexcept
{
    return juce::Time::getMillisecondCounterHiRes();
}

PaintTimer::PaintTimer (float* target, bool enabled) noexcept : slot (target), running (enabled && target != nullptr)
{
    if (running)
        startMs = paintClockMs();
}

PaintTimer::~PaintTimer()
{
    end();
}

void PaintTimer::end() noexcept
{
    if (! running)
        return;
    // Cleared before the write so that the destructor, which also calls end, does not decay the
    // slot a second time.
    running = false;
    // A slot at 10 ms followed by a 4 ms section becomes 9.95; a 12 ms section replaces it with
    // 12.
    const auto elapsed = (float) (paintClockMs() - startMs);
    *slot = juce::jmax (*slot * 0.995f, elapsed);
}

PaintTotalTimer::PaintTotalTimer (float* peak, float* maximum, bool enabled) noexcept
    : peakSlot (peak), maxSlot (maximum), running (enabled)
{
    if (running)
        startMs = paintClockMs();
}

PaintTotalTimer::~PaintTotalTimer()
{
    if (! running)
        return;
    const auto elapsed = (float) (paintClockMs() - startMs);
    if (peakSlot != nullptr)
        *peakSlot = juce::jmax (*peakSlot * 0.995f, elapsed);
    // Unlike the peak, this one never decays by itself.
    if (maxSlot != nullptr && elapsed > *maxSlot)
        *maxSlot = elapsed;
}
} // namespace glimmerkey::pianoroll
