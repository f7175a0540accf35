#pragma once

#include "model/NoteData.h"

#include <vector>

namespace glimmerkey::pianoroll
{
class RollGeometry;
class RollNotes;
struct RollSelection;
struct RollContext;

/** Which note edge a press grabs: the start and end zones of notes, and the pick between two
    notes that touch. Pure functions of the geometry, the candidate notes (in the model's order)
    and the selection. */
namespace noteEdges
{
/** Notes in the model's order. */
using Candidates = std::vector<const model::NoteData*>;

/** The half-width in pixels of a note's start and end zones: 0.15 of its width, held to 3..6. */
float zoneHalfWidth (float noteWidth) noexcept;

/** A note draws a curve: it has pitch points or a pitch LFO with generated points. */
bool hasDrawnCurve (const model::NoteData& note) noexcept;

/** The first note without a drawn curve whose end zone holds the point; -1 none. */
int endEdgeAt (const RollGeometry& geometry, const Candidates& notes, float x, float y);

/** The note whose start zone holds the point, selected notes tried first: vertically inside its
    row, or, for a note with a curve, within half a row of the curve where it starts. */
int startEdgeAt (const RollGeometry& geometry, const Candidates& notes, const RollSelection& selection, float x, float y);

/** The start and end candidates of a press (-1 for none): two different notes whose end and
    start lie within 3 px of each other are told apart by the midpoint of the two edges, the
    pointer left of it taking the end. */
struct EdgePick
{
    int startId = -1, endId = -1;
    bool shared = false; ///< the two candidates touched and the midpoint picked one
};
EdgePick pickEdges (const RollGeometry& geometry, const Candidates& notes, const RollSelection& selection, float x, float y);
/** The same over the roll as it stands, visiting only the notes near the pointer in time. */
EdgePick pickEdges (const RollContext& context, float x, float y);

/** Every note of the roll's copy, in order. */
Candidates allOf (const RollNotes& notes);
} // namespace noteEdges
} // namespace glimmerkey::pianoroll
