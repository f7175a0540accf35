/*
 * Stamps toasts with the clock nowMs() reads: the services' clock, or the platform's when they
 * carry none.
 */
#include "pianoroll/core/RollContext.h"

#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollToast.h"
#include "platform/TimeSource.h"

namespace glimmerkey::pianoroll
{
void RollContext::showToast (const juce::String& text, int durationMs) const
{
    toast.show (text, durationMs, nowMs());
    host.repaintRoll();
}

std::uint32_t RollContext::nowMs() const
{
    return services.clock != nullptr ? services.clock->nowMs() : platform::Clock::nowMs();
}
} // namespace glimmerkey::pianoroll
