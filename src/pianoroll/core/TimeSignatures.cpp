/*
 * Reads the sketch's time signature for beat arithmetic and changes it on request. A change passes
 * validation, then the comparison with the signature in force, then the playback check; only after
 * that are the processor and the roll's time state both updated and the roll repainted. The two
 * copies must change together, since the roll computes its offsets from its own.
 */
#include "pianoroll/core/TimeSignatures.h"

#include "model/TimeSignature.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "processor/LocalPlayback.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingTransport.h"

namespace glimmerkey::pianoroll
{
// In 4/4 with start bar 3 the offset is 8 beats.
double barOffsetBeats (const RollTimeState& time) noexcept
{
    return model::barOffsetBeats (time.numerator, time.denominator, time.startBar);
}

double beatUnitLength (const RollTimeState& time) noexcept
{
    return model::beatUnitLength (time.denominator);
}

bool isPlaybackRunning (const RollContext& context)
{
    auto* p = processor::transportFacet (context.services.processor);
    // Without a transport facet nothing counts as playing.
    return p != nullptr && (p->hostPlaying() || p->previewActive());
}

bool applyTimeSignature (const RollContext& context, std::uint32_t packed, bool fromHost)
{
    auto* settings = processor::settingsFacet (context.services.processor);
    auto* transport = processor::transportFacet (context.services.processor);
    const auto sig = model::unpackTimeSignature (packed);
    if (settings == nullptr || ! model::isValidTimeSignature (sig.numerator, sig.denominator))
        return false;
    auto& time = context.state.time;
    // Tested before playback, so repeating the current signature while playing shows no toast. It
    // also leaves the follow-host setting as it was.
    if (sig.numerator == time.numerator && sig.denominator == time.denominator)
        return true;
    if (isPlaybackRunning (context))
    {
        context.showToast (fromHost ? "Host changed to " + juce::String (sig.numerator) + "/" + juce::String (sig.denominator)
                                          + " - applies when playback stops."
                                    : juce::String ("Time signature applies when playback stops."),
                           4000);
        // The roll's time state is still the old one here, so a later call with the same signature
        // is seen as a change again.
        return false;
    }
    transport->setTimeSignature (sig.numerator, sig.denominator);
    // Without this, a signature picked by the user would leave host following switched on.
    if (! fromHost)
        settings->processorSettings().timeSigFollowHost.store (false);
    time.numerator = sig.numerator;
    time.denominator = sig.denominator;
    // Bar lengths have changed, so the layout is marked stale before the repaint is asked for.
    context.state.layoutStale = true;
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll
