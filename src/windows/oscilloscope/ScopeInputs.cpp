/*
 * Answers the panel's questions by asking the processor's feeds, settings and transport facets
 * anew on each call. Nothing is cached here, so two calls in one tick may see different values.
 */
#include "windows/oscilloscope/ScopeInputs.h"

#include "processor/LocalPlayback.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingTransport.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace glimmerkey::windows
{
// This hands out a reference to the processor's own reader, not a copy; the caller copies the
// samples it wants to keep.
const processor::OscilloscopeReader& ProcessorScopeInputs::feed() const
{
    return processor::feedsFacet (proc).oscilloscope();
}

processor::LockNotePitch::Frequencies ProcessorScopeInputs::pitches() const
{
    return processor::feedsFacet (proc).lockNoteFrequencies();
}

double ProcessorScopeInputs::sampleRate() const
{
    // A rate that is not positive is replaced by 44100, so callers can divide by the result.
    const double rate = processor::settingsFacet (proc).hostSampleRate();
    return rate > 0.0 ? rate : 44100.0;
}

double ProcessorScopeInputs::tempo() const
{
    return processor::transportFacet (proc).windowTempo();
}

bool ProcessorScopeInputs::hostPlaying() const
{
    return processor::transportFacet (proc).hostPlaying();
}

double ProcessorScopeInputs::hostBeat() const
{
    return processor::transportFacet (proc).hostPpq();
}

bool ProcessorScopeInputs::ownPlaying() const
{
    return processor::transportFacet (proc).localPlaying();
}

double ProcessorScopeInputs::ownBeat() const
{
    return processor::transportFacet (proc).localPosition();
}

std::pair<int, int> ProcessorScopeInputs::timeSignature() const
{
    return processor::transportFacet (proc).timeSignature();
}

void ProcessorScopeInputs::setFeedEnabled (bool on)
{
    // The message thread sets this flag while the audio thread acts on it, hence the explicit
    // store here and load in feedEnabled.
    processor::settingsFacet (proc).processorSettings().oscilloscopeOpen.store (on);
}

bool ProcessorScopeInputs::feedEnabled() const
{
    return processor::settingsFacet (proc).processorSettings().oscilloscopeOpen.load();
}
} // namespace glimmerkey::windows
