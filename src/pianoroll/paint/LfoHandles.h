#pragma once

#include "model/NoteData.h"
#include "pianoroll/paint/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
struct RollPaintMemory;

/** Where a pitch LFO's on-note controls hang: above its highest generated point. */
struct LfoAnchor
{
    float x = 0.0f, y = 0.0f;
    double time = 0.0;
};
/** False without generated points; else x at the highest point's time (moved right of the keys
    when it lies behind them while the LFO reaches well past them), y 18 px above that point. */
bool lfoDepthAnchor (const RollPaintContext& context, const model::NoteData& note, int lfoIndex, LfoAnchor& anchor);

/** The LFO's x range on screen and the y of its controls (the top of its depth band or curve as
    last drawn, else just under the anchor). False for an invalid index or an LFO with no anchor. */
bool lfoScreenSpan (const RollPaintContext& context, const RollPaintMemory& memory, const model::NoteData& note,
                    int lfoIndex, float& x0, float& x1, float& y);

/** Whether the LFO's envelope line shows: the LFO is edited or dragged, or one of the pitch points
    it covers is selected. */
bool lfoEnvelopeLineShown (const RollPaintContext& context, const model::NoteData& note, int lfoIndex);

/** "±0.50 st" or "±50.0¢" for the largest depth the envelope reaches. */
juce::String lfoDepthLabel (const model::PitchLfo& lfo, bool cents);

/** The on-note LFO controls of the notes in focus (depth band, envelope line, speed handle, shape
    chip, labels, envelope points), the pull-up rails and the smart-copy link badges. */
juce::Rectangle<int> drawLfoDepthHandles (const RollPaintContext& context, RollPaintMemory& memory);
} // namespace glimmerkey::pianoroll
