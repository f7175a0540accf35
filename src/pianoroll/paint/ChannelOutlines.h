#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;

/** Marks every note that plays on an output channel of its own: an outline in the channel's
    colour that follows the note's row or its pitch curve, and a badge with the channel number
    where the note is wide and tall enough. Drawn with the notes, under the LFO handles. */
namespace channelOutlines
{
/** The colour of output channel c (1..16): hue ((7c - 7) mod 15) / 15, saturation 0.7. */
juce::Colour channelColour (int channel);
juce::Rectangle<int> draw (const RollPaintContext& c);
} // namespace channelOutlines
} // namespace glimmerkey::pianoroll
