#pragma once

#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
/** The soft shadow the piano keys cast on the grid: 7 px from 0x38000000 to transparent. */
juce::Rectangle<int> drawKeyboardShadow (const RollPaintContext& context);

/** The shadow under the header: black at alpha 0.2 fading out 7 x UI scale px below it. */
juce::Rectangle<int> drawHeaderShadow (const RollPaintContext& context);
} // namespace glimmerkey::pianoroll
