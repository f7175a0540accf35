#include "windows/oscilloscope/ScopeInputs.h"

#include "processor/BlockTimeline.h"
#include "processor/LocalPlayback.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacingProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace glimmerkey::windows
{
const processor::OscilloscopeFeed& ProcessorScopeInputs::feed() const
{
    return proc.oscilloscopeFeed();
}

processor::LockNotePitch::Frequencies ProcessorScopeInputs::pitches() const
{
    return proc.lockNotePitch().read();
}

double ProcessorScopeInputs::sampleRate() const
{
    const double rate = proc.audioProcessor().getSampleRate();
    return rate > 0.0 ? rate : 44100.0;
}

double ProcessorScopeInputs::tempo() const
{
    return proc.timeline().windowTempo.load();
}

bool ProcessorScopeInputs::hostPlaying() const
{
    return proc.hostTransport().hostPlaying.load();
}

double ProcessorScopeInputs::hostBeat() const
{
    return proc.hostTransport().hostPpq.load();
}

bool ProcessorScopeInputs::ownPlaying() const
{
    return proc.localPlayback().playing.load();
}

double ProcessorScopeInputs::ownBeat() const
{
    return proc.localPlayback().position.load();
}

std::pair<int, int> ProcessorScopeInputs::timeSignature() const
{
    return proc.timeSignature();
}

void ProcessorScopeInputs::setFeedEnabled (bool on)
{
    proc.processorSettings().oscilloscopeOpen.store (on);
}

bool ProcessorScopeInputs::feedEnabled() const
{
    return proc.processorSettings().oscilloscopeOpen.load();
}
} // namespace glimmerkey::windows
