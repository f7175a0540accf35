#pragma once

#include "pianoroll/core/RollPointerRouters.h"

namespace glimmerkey::pianoroll
{
/** The core folder's pointer slots: the hover tip goes when the pointer leaves its anchor or the
    roll, and an audio file dropped on a roll linked to the scan layers opens as a scan. */
namespace coreSlots
{
/** Hover: a tip whose anchor the pointer left is cleared (the move goes on). */
bool dismissTipOffItsAnchor (const RollContext& context, const RollPress& pointer);
/** Exit: a tip that shows text is cleared. */
void clearTipOnExit (const RollContext& context);
/** The audio files a scan can read. */
bool isScanAudioFile (const juce::File& file);
/** Drops: the first audio file opens as a scan layer while the roll is linked to the layers;
    without the link, audio files are passed over. */
RollDropTarget scanAudioDrop();
} // namespace coreSlots
} // namespace glimmerkey::pianoroll
