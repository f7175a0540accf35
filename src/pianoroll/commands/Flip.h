#pragma once

#include "model/NoteData.h"

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Mirrors the selected notes in time (the passage plays backwards, curves, LFOs and chops
    included) or in pitch (upside down around the middle of the pitches they reach). One undo
    step each; nothing, and no step, without a selected note. */
namespace flip
{
/** Mirrors a 0..1 curve in time in place (handles mirrored with it); old index -> new index. */
std::vector<int> mirrorCurveInTime (std::vector<model::PitchPoint>& points);
std::vector<int> mirrorCurveInTime (std::vector<model::AutomationPoint>& points);

/** The transforms of one note, given the span of the notes flipped together. */
void reverseNote (model::NoteData& note, double spanStart, double spanEnd);
void invertNote (model::NoteData& note, double pitchSum);

bool horizontal (const RollContext& context);
bool vertical (const RollContext& context);
} // namespace flip
} // namespace glimmerkey::pianoroll
