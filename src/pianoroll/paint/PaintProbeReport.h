#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
class RollPaintPasses;

/** The paint probe's text about one point of the roll: where it is and what surrounds it (size,
    header, grid, expression panel, background, theme, quick bar), then every paint pass of one
    frame painted into an image of its own with whether it changed the point's pixel, and the
    colour the frame left there; `window` (may be empty) follows: what the window's components
    show at the point (describeComponentsAt). */
juce::String buildPaintProbeReport (const RollContext& context, const RollPaintPasses& passes, juce::Point<int> point,
                                    const juce::String& window);
} // namespace glimmerkey::pianoroll
