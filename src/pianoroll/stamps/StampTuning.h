#pragma once

#include "model/NoteData.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::pianoroll
{
struct RollState;
struct StampState;

/** The notes a stamp would place, moved onto the roll's Tuning Snap, and the key they were built
    under. The roll repaints every frame while the Stamp tool is on: the ghost reads the cache and
    only snaps again when something it depends on changed. */
struct StampTuningCache
{
    std::uint64_t key = 0; ///< 0: empty
    std::vector<model::NoteData> notes;
};

/** What the stamp tuning reads of the roll: its state (grid, tuning, stamp options), the
    preferences (the fixed tuning root), the roll's notes and the version they were copied at. */
struct StampTuningInputs
{
    const RollState& state;
    const StampState& stamp;
    const prefs::Preferences* preferences = nullptr; ///< null: no fixed tuning root
    /** Calls its argument with every note of the roll (only when the notes are snapped anew). */
    std::function<void (const std::function<void (const model::NoteData&)>&)> forEachNote;
    std::uint64_t version = 0;
};

/** True when no pitch LFO bends the note and its pitch points differ by at most 1e-6. */
bool hasFlatPitch (const model::NoteData& note) noexcept;

/** Semitones between the snap tuning's deviation at `note` and at `root` (0 when the snap does
    not apply): a bent note of a chord keeps its drawn shape and moves by this much. */
double tuningOffsetFromRoot (const StampTuningInputs& in, const model::NoteData& root, const model::NoteData& note);

/** Copies of `notes` (stamp notes not yet in the sequence) with Tuning Snap applied as if they
    had been placed among the overlapping notes of the roll. With `root` (a chord built on that
    note): bent notes move by their tuning difference to the root; the root itself is left out of
    the context when the arpeggio replaces it. Returns the cache. */
const std::vector<model::NoteData>& tuneSnapStampNotes (StampTuningCache& cache, const StampTuningInputs& in,
                                                        const std::vector<model::NoteData>& notes,
                                                        const model::NoteData* root);

/** A snapped copy of the root of a chord build: a flat root snapped among the overlapping roll
    notes and the chord notes; a bent root or a grid the snap does not apply to, unchanged. */
model::NoteData tuneSnapChordRoot (const StampTuningInputs& in, const model::NoteData& root,
                                   const std::vector<model::NoteData>& chord);
/** How far, in semitones, each of `notes` is drawn above its row so that a ghost shows where the
    notes will sound once placed. On the 12-tone grid with a snap tuning: the tuning's deviation
    at the note's key with degree 0 on `rootClass`. On another division the snap fits: what the
    stamp tuning moves the note's first pitch point by (a bent note of a chord built on `root`:
    its tuning difference to the root). Otherwise 0. */
std::vector<double> stampGhostShifts (StampTuningCache& cache, const StampTuningInputs& in,
                                      const std::vector<model::NoteData>& notes, const model::NoteData* root,
                                      int rootClass);
/** The division is not 12 and the snap tuning fits it: ghosts take the stamp tuning's curves. */
bool stampGhostSnapsToDivision (const RollState& state);

struct RollContext;
/** The inputs of the roll a context belongs to (its sequence's notes and version); the snap
    tuning is resolved first when Tuning Snap is on and none is held. */
StampTuningInputs stampTuningInputs (const RollContext& context);
struct RollPaintContext;
/** The inputs a paint pass sees (the roll's note copy and its version). */
StampTuningInputs stampTuningInputs (const RollPaintContext& paint, const StampState& stamp);
/** The tuning cache placements share (the folder's own state). */
StampTuningCache& stampTuningCache (const RollContext& context);
} // namespace glimmerkey::pianoroll
