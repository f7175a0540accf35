// What the window reads of the processor's own playback and of the preview: values the audio
// thread keeps in atomics, read without a lock.

#include "processor/GlimmerkeyAudioProcessor.h"

#include "processor/LocalPlayback.h"

bool GlimmerkeyAudioProcessor::localPlaying() const noexcept
{
    return renderer.localPlayback().playing.load();
}

double GlimmerkeyAudioProcessor::localPosition() const noexcept
{
    return renderer.localPlayback().position.load();
}

bool GlimmerkeyAudioProcessor::previewActive() const noexcept
{
    return renderer.previewState().active.load();
}

bool GlimmerkeyAudioProcessor::previewActiveFor (int owner) const noexcept
{
    const auto& preview = renderer.previewState();
    return preview.active.load() && preview.owner.load() == owner;
}

double GlimmerkeyAudioProcessor::previewStartBeat() const noexcept
{
    return renderer.previewState().startBeat.load();
}

void GlimmerkeyAudioProcessor::setPreviewEnd (double endBeat) noexcept
{
    renderer.previewState().endBeat.store (endBeat);
}
