#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/* One mapping for every 0..1 lane (pressure, slide, pan, CC lanes), shared by the painters and the
   pointer handlers so that a dragged point stays under the pointer. The lane shows -0.1 .. 1.0
   bottom to top: value 0 sits 1/11 of the height above the bottom edge. */

/** The y of a value (clamped to the lane's span). */
float expressionValueToY (double value, const juce::Rectangle<float>& lane) noexcept;
/** The value at a y, clamped to 0..1 (0 for a lane without height). */
double expressionValueAtY (float y, const juce::Rectangle<float>& lane) noexcept;
/** The pixel length of a value difference. */
float expressionValueHeight (double value, const juce::Rectangle<float>& lane) noexcept;
/** The value difference of a vertical distance; 0 for a lane without height. */
double expressionValueDeltaForPixels (float pixels, const juce::Rectangle<float>& lane) noexcept;

/** The y of a velocity 1..127 in the velocity lane (1 at the bottom edge, 127 at the top). */
float velocityToY (int velocity, const juce::Rectangle<float>& lane) noexcept;
/** The velocity at a y, rounded and limited to 1..127. */
int velocityAtY (float y, const juce::Rectangle<float>& lane) noexcept;

/** The value step of snapped lane values for a lane of this height (0.05, 0.1 or 0.25). */
double laneValueSnapStep (float laneHeight) noexcept;
} // namespace glimmerkey::pianoroll
