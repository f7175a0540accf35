#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/RollPaintContext.h"

#include <vector>

namespace glimmerkey::pianoroll
{
/** The speed panel over an LFO spanning x0..x1: 44 px high, above its depth band, inside the grid. */
juce::Rectangle<float> lfoSpeedPanelBounds (float x0, float x1, float bandTop, float gridTop) noexcept;

/** The hit squares of the panel's start and end lock buttons; a button that would have to move
    more than half a pixel to stay in the roll is hidden (empty). */
struct LfoLockButtons
{
    juce::Rectangle<float> start, end;
};
LfoLockButtons lfoLockButtons (juce::Rectangle<float> panel, float x0, float x1, float keyboardWidth, float rollWidth) noexcept;

/** Where the panel marks whole cycles, as fractions of its width: the LFO's cycles under its
    speed envelope, phase-aligned (sync mode 1) or fitted (2) as the LFO is played. */
std::vector<float> lfoCycleTicks (const model::PitchLfo& lfo);

/** The speed panel: the speed envelope's curve with its points, the cycle ticks and the two lock
    buttons where the layout put them (an empty one is not drawn). */
void drawLfoSpeedPanel (const RollPaintContext& context, const model::PitchLfo& lfo, juce::Rectangle<float> panel,
                        const LfoLockButtons& locks);

/** The in and out handles of a depth-envelope point at (x, y), drawn when the LFO is wider than
    a pixel and the point has a handle. `width` is the LFO's width in pixels. */
void drawLfoEnvelopeHandles (juce::Graphics& g, const model::PitchLfo& lfo, int index, juce::Point<float> at,
                             float width, float rowHeight);

/** The value label of a selected depth-envelope point: its depth in semitones or cents. */
juce::String lfoEnvelopePointText (const model::PitchLfo& lfo, int index, bool cents);
} // namespace glimmerkey::pianoroll
