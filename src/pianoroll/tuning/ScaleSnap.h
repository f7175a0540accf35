#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The scale highlight's offers for notes outside the key: move them onto it or delete them. */
namespace scalesnap
{
/** Notes whose key is outside the scale at the root (scale index clamped to the table), counting
    only the selected notes (and the primary note) when there is a selection; `selectionOnly`
    tells which. The ids counted, in note order, go to `ids` when given. */
int countNotesOutsideScale (const RollContext& context, int root, int scaleIndex, bool& selectionOnly,
                            std::vector<int>* ids = nullptr);

/** Moves each note outside the highlighted scale to the nearest in-scale key its pitch curve
    allows, or deletes them: one undo step, then a toast. Nothing without the highlight, on an
    equal-division grid or with no note outside. */
void snapNotesToScale (const RollContext& context, bool deleteInstead);

/** "C major", "A minor", "D Dorian": the toast's name for a key. */
juce::String scaleLabel (int root, int scaleIndex, bool flats);
} // namespace scalesnap
} // namespace glimmerkey::pianoroll
