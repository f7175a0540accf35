#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct RollPaintMemory;

/** Marks every note that plays on an output channel of its own: an outline in the channel's
    colour that follows the note's row or its pitch curve, and a badge with the channel number
    where the note is wide and tall enough. Drawn with the notes, under the LFO handles. */
namespace channelOutlines
{
/** The colour of output channel c (1..16): hue ((7c - 7) mod 15) / 15, saturation 0.7. */
juce::Colour channelColour (int channel);

/** A note in view whose marks are drawn, where they go, and its place in drawing order. */
struct Mark
{
    const model::NoteData* note;
    float x0, x1;
    int order;
};

/** What the pass keeps between paints so that a paint allocates nothing once it has grown. */
struct Scratch
{
    std::vector<const model::NoteData*> inView;
    std::vector<Mark> marks, byLook;
    /** Per mark: an identical mark is drawn over it later, so it is not drawn. */
    std::vector<char> covered;
    juce::Path upper, lower;
};

/** Draws the marks of the notes in view; returns the area they cover within the grid. */
juce::Rectangle<int> draw (const RollPaintContext& c, RollPaintMemory& memory);
} // namespace channelOutlines
} // namespace glimmerkey::pianoroll
