#include "pianoroll/core/TimeSignatures.h"

#include "model/TimeSignature.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "processor/TransportState.h"
#include "processor/WindowFacingProcessor.h"

namespace glimmerkey::pianoroll
{
double barOffsetBeats (const RollTimeState& time) noexcept
{
    return model::barOffsetBeats (time.numerator, time.denominator, time.startBar);
}

double beatUnitLength (const RollTimeState& time) noexcept
{
    return model::beatUnitLength (time.denominator);
}

bool applyTimeSignature (const RollContext& context, std::uint32_t packed, bool fromHost)
{
    const auto sig = model::unpackTimeSignature (packed);
    if (! model::isValidTimeSignature (sig.numerator, sig.denominator))
        return false;
    auto& time = context.state.time;
    if (context.state.transport.playing.load())
    {
        if (time.deferredTimeSignature != packed)
            context.showToast ("Time signature " + juce::String (sig.numerator) + "/" + juce::String (sig.denominator)
                                   + " applies when playback stops",
                               3000);
        time.deferredTimeSignature = packed;
        return false;
    }
    time.deferredTimeSignature = 0;
    time.numerator = sig.numerator;
    time.denominator = sig.denominator;
    if (auto* p = context.services.processor; p != nullptr && ! fromHost)
        p->transportState().setTimeSignature (sig.numerator, sig.denominator);
    context.state.layoutStale = true;
    context.host.repaintRoll();
    return true;
}

void applyDeferredTimeSignature (const RollContext& context)
{
    const auto packed = context.state.time.deferredTimeSignature;
    if (packed != 0 && ! context.state.transport.playing.load())
        applyTimeSignature (context, packed, false);
}
} // namespace glimmerkey::pianoroll
