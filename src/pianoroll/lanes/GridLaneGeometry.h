#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
class RollGeometry;
struct RollContext;

/** Where a note's pressure, slide or pan curve is drawn inside the grid while that lane is edited
    there: above the lowest pitch its curve reaches, five rows tall for the values 0..1. */
namespace gridlanes
{
/** The lane edited in the grid (the roll's lane in edit: 1 pan, 2 pressure, 3 slide) as a curve
    kind of the note (0 pressure, 1 slide, 2 pan); -1 for none. */
int curveKindOfLane (int laneInEdit) noexcept;

/** The y of value 0: the middle of the row of the lowest pitch the note's curve reaches. */
float baselineY (const RollGeometry& geometry, const model::NoteData& note) noexcept;
/** The note's lane band: its width, from five rows above the baseline to the bottom of the lowest
    row. */
juce::Rectangle<float> band (const RollGeometry& geometry, const model::NoteData& note) noexcept;
/** The same for a note whose baselineY is known: a crowd's bands cost one search of each note's
    pitch points, not two. */
juce::Rectangle<float> band (const RollGeometry& geometry, const model::NoteData& note, float baseline) noexcept;
/** The value a pointer at y gives: 0 at or below the baseline, 1 five rows above; 0 when the rows
    have no height. */
double valueFromDrag (const RollGeometry& geometry, const model::NoteData& note, float y) noexcept;
/** Where point `index` of the curve is drawn. */
juce::Point<float> pointPosition (const RollGeometry& geometry, const model::NoteData& note, int kind, int index) noexcept;
/** The same for a note whose baselineY is known: a crowd's points cost no search of the note's
    pitch points each. */
juce::Point<float> pointPosition (const RollGeometry& geometry, const model::NoteData& note, int kind, int index, float baseline) noexcept;

struct LanePointHit
{
    int noteId = -1, index = -1;
};
/** The first lane point within 8 px across and 8 px up or down of (x, y), notes in list order. */
LanePointHit pointAt (const RollContext& context, int kind, float x, float y);
} // namespace gridlanes
} // namespace glimmerkey::pianoroll
