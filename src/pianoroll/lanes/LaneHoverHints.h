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
    0 nothing, 1 a point (strictly within 10 px; its index in `pointIndex` when given), 2 the curve
    between points (within 12 px). A note at most 1 px wide offers neither. */
int noteLaneHoverAt (const RollContext& context, const model::NoteData& note, int kind, juce::Point<float> pointer,
                     int* pointIndex = nullptr);
/** The same over every note's curve: the primary note first (its points win), then every other
    note of the roll in its order; what the first hit is over (0 none), its note in `noteId` and
    the point's index in `pointIndex` when given. */
int noteLaneHoverOverNotes (const RollContext& context, int kind, juce::Point<float> pointer, int* noteId = nullptr,
                            int* pointIndex = nullptr);
/** The text for a hovered point (1, point `index` of the note's curve of that kind: its right
    click named as the press does it) or segment (2). */
juce::String noteLaneHoverText (const RollContext& context, int what, int noteId, int kind, int index);
/** The text for point `index` of a CC lane, its right click named as the press does it. */
juce::String ccPointHoverText (const RollContext& context, int laneId, int index);
} // namespace glimmerkey::pianoroll
