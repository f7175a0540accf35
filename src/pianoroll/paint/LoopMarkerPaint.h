#pragma once

#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
/** The loop at the top of the note grid: the shade outside a playing loop, the start and end
    flags with their lines, the hint flag of a roll without a loop, the HOST badge while a host's
    loop plays, and the amber flags of a ruler range the Loop button would take. */
namespace loopmarkerpaint
{
/** One flag: the triangle (x, top), (x + 13 d, top + 7), (x, top + 14), d = +1 pointing right. */
void drawLoopFlag (juce::Graphics& g, float x, float top, bool pointsRight, float opacity, bool highlighted,
                   juce::Colour fill, juce::Colour outline, float outlineWidth);

juce::Rectangle<int> drawLoopMarker (const RollPaintContext& context);
} // namespace loopmarkerpaint
} // namespace glimmerkey::pianoroll
