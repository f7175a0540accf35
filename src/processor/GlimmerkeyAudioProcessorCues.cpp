// What the window reads and asks of the played cues: their slots, the route sources and the
// route learn. The audio thread writes all of it; these run on the message thread.

#include "processor/GlimmerkeyAudioProcessor.h"

#include "processor/triggers/TriggerModulation.h"
#include "processor/triggers/TriggerPlayback.h"
#include "processor/triggers/TriggerSlot.h"

bool GlimmerkeyAudioProcessor::cuesStartedPlayback() const noexcept
{
    return renderer.triggerPlayback().isTriggerActive();
}

GlimmerkeyAudioProcessor::PlayedCue GlimmerkeyAudioProcessor::playedCue (int slot) const noexcept
{
    const auto& published = renderer.triggerPlayback().publishedSlot (slot);
    PlayedCue out;
    // `active` is stored last by the audio thread: read it first, the rest belongs to it.
    out.active = published.active.load (std::memory_order_acquire);
    if (! out.active)
        return out;
    out.cue = published.cue.load (std::memory_order_relaxed);
    out.hitBeat = published.hitBeat.load (std::memory_order_relaxed);
    out.cueBeat = published.cueBeat.load (std::memory_order_relaxed);
    out.loopLength = published.loopLength.load (std::memory_order_relaxed);
    out.loopBackOffset = published.loopBackOffset.load (std::memory_order_relaxed);
    out.colourIndex = published.colourIndex.load (std::memory_order_relaxed);
    return out;
}

glimmerkey::processor::RouteSourceValues GlimmerkeyAudioProcessor::cueRouteInputs() const noexcept
{
    return renderer.triggerPlayback().liveRouteInputs();
}

bool GlimmerkeyAudioProcessor::cueRouteLearnArmed() const noexcept
{
    return renderer.triggerPlayback().isRouteLearnArmed();
}

void GlimmerkeyAudioProcessor::armCueRouteLearn() noexcept
{
    renderer.triggerPlayback().armRouteLearn();
}

void GlimmerkeyAudioProcessor::cancelCueRouteLearn() noexcept
{
    auto& playback = renderer.triggerPlayback();
    playback.cancelRouteLearn();
    // A source the block heard just before the cancel must not land on a later learn's route.
    int ignored = 0;
    playback.takeLearnedRouteSource (ignored);
}

int GlimmerkeyAudioProcessor::takeLearnedCueRoute (int& controller) noexcept
{
    return renderer.triggerPlayback().takeLearnedRouteSource (controller);
}
