#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The help text for the pointer over the open expression panel (bar, ruler or lane); empty when
    the panel is closed or the pointer is elsewhere. */
juce::String expressionPanelHint (const RollContext& context, juce::Point<float> pointer);

/** What the pointer is over in a note's pressure, slide or pan curve (kind 0..2) in the lane:
    0 nothing, 1 a point (strictly within 10 px), 2 the curve between points (within 12 px). A
    note at most 1 px wide offers neither. */
int noteLaneHoverAt (const RollContext& context, const model::NoteData& note, int kind, juce::Point<float> pointer);
/** The same over every note's curve: the primary note first (its points win), then every other
    note of the roll in its order; what the first hit is over (0 none), and its note in `noteId`
    when given. */
int noteLaneHoverOverNotes (const RollContext& context, int kind, juce::Point<float> pointer, int* noteId = nullptr);
/** The text for a hovered point (1) or segment (2). */
juce::String noteLaneHoverText (int what);
} // namespace glimmerkey::pianoroll
