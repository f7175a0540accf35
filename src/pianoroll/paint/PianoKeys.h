#pragma once

#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
struct RollPaintMemory;

/** The keyboard strip down the roll's left edge: one key per visible pitch row (themed or
    realistic), lit while it sounds or is held, with the row's label and marker dot, and the
    strip's right edge. */
juce::Rectangle<int> drawPianoKeys (const RollPaintContext& context, RollPaintMemory& memory);
} // namespace glimmerkey::pianoroll
