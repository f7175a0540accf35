#pragma once

#include "model/NoteData.h"
#include "theory/BassLookup.h"
#include "theory/TuningDefinition.h"

#include <optional>
#include <set>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::theory
{
/** Rewrites one note's pitch curve so the note, or each of its pitch points, sits on the nearest
    tuned pitch. root is a fixed pitch class, or negative for a root chosen per note and per point
    from the lowest note sounding then (looked up in `notes`, the caller's copy of all notes).
    `points`, when given, limits the change to those point indices. Returns true when a point was
    moved or added. */
bool tuneNoteToTuning (model::NoteSequence& sequence, int noteId, const TuningDefinition& tuning,
                       const std::vector<model::NoteData>& notes, double referenceHz, int root,
                       const std::optional<std::set<int>>& points = std::nullopt);

/** The same rule applied to a copy of a note, in place: no sequence is touched. A note without a
    curve gets a flat two-point curve. Bulk callers tune many copies and write them back at once. */
bool tuneNoteDataToTuning (model::NoteData& note, const TuningDefinition& tuning,
                           const std::vector<model::NoteData>& notes, double referenceHz, int root,
                           const std::optional<std::set<int>>& points = std::nullopt);

/** The same, with the notes sounding with the note found through `bass`, which must answer for
    the tuning's reference offset at referenceHz (a whole selection's retune asks through an index). */
bool tuneNoteDataToTuning (model::NoteData& note, const TuningDefinition& tuning, const BassLookup& bass,
                           double referenceHz, int root, const std::optional<std::set<int>>& points = std::nullopt);
} // namespace glimmerkey::theory
