/*
 * Fills the hover tip in the roll's state and tells when it may show. set stamps the show time and
 * due compares against it, both through nowMs, so the two must stay on the same clock.
 */
#include "pianoroll/core/HoverTipTiming.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "platform/TimeSource.h"

namespace glimmerkey::pianoroll::hovertips
{
double nowMs (const RollContext& context)
{
    if (context.services.clock != nullptr)
        return context.services.clock->nowSeconds() * 1000.0;
    return juce::Time::getMillisecondCounterHiRes();
}

void set (const RollContext& context, juce::Rectangle<float> anchor, const juce::String& title, const juce::String& body,
          const juce::String& detail)
{
    auto& tip = context.state.hover.tip;
    // Stamping again for unchanged texts would postpone the tip with every repeated call.
    if (tip.title == title && tip.body == body && tip.detail == detail)
    {
        tip.area = anchor;
        return;
    }
    // Also resets shown and box, so the last tip's placement does not carry over.
    tip.clear();
    tip.title = title;
    tip.body = body;
    tip.detail = detail;
    tip.area = anchor;
    // Set at 12000 ms, the tip is due from 12500.
    tip.showAtMs = nowMs (context) + delayMs;
    // The roll's timer stops when nothing moves; without it the tip would wait for some other
    // repaint to show.
    if (! context.host.isRollTimerRunning())
        context.host.startRollTimer (idleTickMs);
}

bool due (const RollContext& context)
{
    const auto& tip = context.state.hover.tip;
    return tip.hasText() && nowMs (context) >= tip.showAtMs;
}
} // namespace glimmerkey::pianoroll::hovertips
