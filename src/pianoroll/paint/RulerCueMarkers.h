#pragma once

#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
/** In trigger view, the MIDI trigger cues on the ruler: a numbered diamond at each cue's start with
    a faint dashed line through the grid; for the cue selected in an open trigger setup, its span
    shaded, its name in a pill and its return point marked. Without an open setup the processor's
    enabled cues show dimmed. Part of the timeline strip's pass, drawn last. */
juce::Rectangle<int> drawRulerCueMarkers (const RollPaintContext& context);

/** The "↩" pill marking where a cue returns to when it loops (its loop-back beat), as the ruler
    draws it for the selected cue; empty when the cue returns nowhere after its start or the point
    is off the ruler. The trigger setup's press handling hit-tests it here. */
juce::Rectangle<float> cueReturnMarkerBounds (const RollPaintContext& context, const processor::TriggerCue& cue);
} // namespace glimmerkey::pianoroll
