#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
// The colour arithmetic the roll's painters share. Channels are 0..255; results truncate toward
// zero and keep the alpha unless a function says otherwise.

/** The roll's accent: the play head's default colour, scale lock, drags and LFO handles. */
inline const juce::Colour amber { 0xfffbbf24 };
/** The dark translucent fill behind the LFO controls (handles, chip, speed panel). */
inline const juce::Colour controlFill { 0xd8060a12 };

/** The colour with its alpha replaced by `alpha` (held to 0..1; 0 below, 255 above, else rounded). */
juce::Colour at (juce::Colour colour, float alpha) noexcept;
/** The colour with its alpha multiplied by `factor` (rounded, at most 255). */
juce::Colour alphaTimes (juce::Colour colour, float factor) noexcept;
/** Each of red, green and blue moved toward white: 255 - (255 - c) x f. */
juce::Colour lighten (juce::Colour colour, float f) noexcept;
/** Each of red, green and blue times f (at most 255). */
juce::Colour darken (juce::Colour colour, float f) noexcept;
/** HSB brightness: the largest channel over 255. */
float brightnessOf (juce::Colour colour) noexcept;
/** sqrt (0.241 r^2 + 0.691 g^2 + 0.068 b^2), channels 0..1. */
float perceivedBrightness (juce::Colour colour) noexcept;
/** The x of a crisp vertical line k device pixels wide at x, for a physical pixel scale `scale`. */
float crispLineX (float x, float scale, float devicePixels) noexcept;
/** Fills a crisp vertical line k device pixels wide from `top` to `bottom`. */
void fillCrispVerticalLine (juce::Graphics& g, float x, float top, float bottom, float scale, float devicePixels);
/** The context's physical pixel scale, at least 1. */
float physicalScaleOf (const juce::Graphics& g) noexcept;
} // namespace glimmerkey::pianoroll
