#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/RollNotes.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
/** Draws a state's notes into a small picture: plain notes as bars, bent ones (pitch points or
    pitch LFOs) as lines along their curve, over `lengthBeats` and the notes' pitch range (at least
    four semitones). The image keeps its contents outside the drawn notes. */
void renderStateThumbnail (juce::Image& image, const std::vector<model::NoteData>& notes, double lengthBeats, juce::Colour colour);
/** The same drawn from the roll's notes where they are: the current state's picture, redrawn
    after each edit while the panel is open, copies none of them. */
void renderStateThumbnail (juce::Image& image, const RollNotes& notes, double lengthBeats, juce::Colour colour);

/** The largest note end (start + length) of the notes; 0 for none. */
double thumbnailLength (const std::vector<model::NoteData>& notes) noexcept;
double thumbnailLength (const RollNotes& notes) noexcept;
} // namespace glimmerkey::pianoroll
