#pragma once

#include "pianoroll/core/RollPointerRouters.h"

namespace glimmerkey::pianoroll::scanLayers
{
/** The audio files a scan can read. */
bool isScanAudioFile (const juce::File& file);
/** Drops: the first audio file opens as a scan layer while the roll is linked to the layers;
    without the link, audio files are passed over. */
RollDropTarget scanAudioDrop();
} // namespace glimmerkey::pianoroll::scanLayers
