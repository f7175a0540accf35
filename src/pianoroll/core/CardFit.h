#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** How a card the roll draws (a modal's) is shown when it is larger than the room it has: scaled
    down as a whole about its centre until it fits, then moved inside the room; the identity when
    it fits as it is. Its painter draws it under this transform, and its hit rectangles are
    transformed the same way, so what a press hits is what is seen. */
juce::AffineTransform cardFit (juce::Rectangle<float> card, juce::Rectangle<float> room) noexcept;

/** The room a card has inside a roll of this size: the roll less a small margin on every side. */
juce::Rectangle<float> cardRoom (float rollWidth, float rollHeight) noexcept;
} // namespace glimmerkey::pianoroll
