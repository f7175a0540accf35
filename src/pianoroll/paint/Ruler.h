#pragma once

#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
struct RollPaintMemory;
struct RollState;
class RollGeometry;

/** The ruler's background with its bar and beat numbers (thinned when they would collide); its
    tick marks are collected for drawTimelineBar. Nothing is numbered past the timeline's end. */
juce::Rectangle<int> drawBeatNumbers (const RollPaintContext& context, RollPaintMemory& memory);

/** The timeline strip at the ruler's foot with the collected ticks, the scrub position, the
    playback start marker and the time selection with its close button. */
juce::Rectangle<int> drawTimelineBar (const RollPaintContext& context, RollPaintMemory& memory);

/** The close button of a time selection as the ruler draws it; empty without one (too narrow). */
juce::Rectangle<float> timeSelectionCloseButton (const RollState& state, const RollGeometry& geometry);

/** The ruler-sound chip in the ruler band over the keys (the corner left of the grid), where a
    click switches on or off whether the ruler plays what lies under it; empty when the keys leave
    it no room. */
juce::Rectangle<float> rulerSoundChip (const RollState& state, const RollGeometry& geometry);

/** The label of a counted beat: bar and beat in the bar, both from 1 ("3.2"), counted from the
    first bar number. */
juce::String beatLabel (double beat, int numerator, int denominator, double firstBar);
} // namespace glimmerkey::pianoroll
