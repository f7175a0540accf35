#pragma once

#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/RollPaintMemory.h"

namespace glimmerkey::pianoroll
{
/** The header bar: its background, the grid-settings button, the four state buttons (tuning,
    snapping, groove, scale) with the key label, the "Playback:" AUTO / TRIGGER / OFF segments
    with the settings gear and, inside a host, the "Space:" DAW / PLUGIN pill. Drawn from the
    boxes the playback bar's layout placed; the tool strip at its right end is another pass's. The
    gear's shadow is kept in `memory`. */
juce::Rectangle<int> drawPlaybackBar (const RollPaintContext& context, RollPaintMemory& memory);

/** A 1 px wide, 16 s high divider at x, vertically centred on a bar `barHeight` high, in the grey
    that suits the theme's background. */
void drawHeaderDivider (juce::Graphics& g, float x, float barHeight, float s, juce::Colour background);
} // namespace glimmerkey::pianoroll
