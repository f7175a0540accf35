#pragma once

#include "dialogs/chop/ChopRhythms.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::dialogs
{
/** A rhythm's slices as the chop dialog's list shows them, in `strip` (the loop's length across
    its width): a rounded bar per slice, at least a pixel wide. A rhythm of more slices than the
    strip has pixel columns (a take's timing saved as a rhythm holds thousands) is drawn once per
    column instead, shaded as the slices' see-through bars blended over one another shade it: a
    rounded bar for each of them built a path and an edge table, and a list of such rhythms took
    seconds a paint. */
void paintRhythmStrip (juce::Graphics& g, const ChopRhythm& rhythm, juce::Rectangle<float> strip, juce::Colour colour);
} // namespace glimmerkey::dialogs
