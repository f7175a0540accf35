#pragma once

#include "pianoroll/core/RollPaintContext.h"

#include <cstddef>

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

struct RollState;
class RollGeometry;
/** The part of the roll that the trace's segments ending at points `firstNew` onwards can touch
    (their lines, bands and lane curve, with the smoothing of their edges): what a tick repaints
    when those points have just arrived, so a take in progress never repaints the whole roll for
    a few pixels of new trace. Empty when none of them can show. */
juce::Rectangle<int> voiceTraceArea (const RollState& state, const RollGeometry& geometry, std::size_t firstNew);
} // namespace glimmerkey::pianoroll
