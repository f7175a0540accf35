#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
struct RollPaintMemory;
struct RollState;

/** Whether the LFO's envelope line shows: the LFO is edited or dragged, or one of the pitch points
    it covers is selected. */
bool lfoEnvelopeLineShown (const RollState& state, const model::NoteData& note, int lfoIndex);

/** "±0.50 st" or "±50.0¢" for the largest depth the envelope reaches. */
juce::String lfoDepthLabel (const model::PitchLfo& lfo, bool cents);

/** The on-note LFO controls of the notes in focus (depth band, envelope line, speed handle, shape
    chip, labels, envelope points), the pull-up rails and the smart-copy link badges. Every control
    a press can hit is drawn where the layout put it (layoutLfoControls). */
juce::Rectangle<int> drawLfoDepthHandles (const RollPaintContext& context, RollPaintMemory& memory);
} // namespace glimmerkey::pianoroll
