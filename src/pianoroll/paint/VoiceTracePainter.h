#pragma once

#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
/** Whether the live voice trace runs this paint: the voice panel's trace switch is on. */
bool voiceTraceShown (const RollPaintContext& context);

/** The live voice trace over the notes: the tracker's raw pitch as a thin grey line, the note's
    pitch as a green line, three translucent bands around it whose widths follow the voice's
    expression amounts, and, in the expression panel's lane, the live value of that lane. Segments
    outside the view are dropped before any path is built, so a long take costs little. Returns
    the area drawn into (empty: nothing drawn). */
juce::Rectangle<int> drawVoiceTrace (const RollPaintContext& context);
} // namespace glimmerkey::pianoroll
