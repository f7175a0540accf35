#pragma once

#include "model/NoteData.h"
#include "theory/TuningDefinition.h"

#include <vector>

namespace glimmerkey::theory
{
/** Pitch of a grid step under a tuning whose root lies on rootStep. degreeCents holds the cents
    of each of the grid's N steps above the root (TuningDefinition::scaleDegreeCents); without
    exactly N entries the step's plain grid pitch is returned. */
double degreePitch (const std::vector<double>& degreeCents, const EdoGrid& grid, int step, int rootStep, double shift);

/** The grid step a note stands on: its own step when its start pitch is on the grid, is close
    to its nominal step or is the tuned form of it; else the step nearest its start pitch. */
int noteGridDegree (const model::NoteData& note, const std::vector<double>& degreeCents, const EdoGrid& grid,
                    const TuningDefinition& tuning, double shift);

/** Semitones from the note's pitch (number + micro pitch) to the pitch of its grid step. */
double noteOffsetToGridDegree (const model::NoteData& note, const EdoGrid& grid, double shift,
                               const TuningDefinition* tuning);

/** Step 0..N-1 of the lowest note sounding at a beat (0 when none does). */
int lowestNoteDegreeAt (const std::vector<model::NoteData>& notes, double beat, const EdoGrid& grid, int noteId,
                        double shift, const TuningDefinition* tuning, bool atEnd);

/** What the root-step search of the snapping code needs to know. */
struct SnapRootContext
{
    const TuningDefinition* tuning = nullptr;
    int rootKeyOverride = -1; ///< pitch class of a fixed root, or -1
    EdoGrid grid;
    const std::vector<model::NoteData>* notes = nullptr;
    model::NoteData note; ///< the note being snapped
    double shift = 0.0;   ///< reference shift in semitones
};

/** The root step for a note being snapped at a beat: 0 for a tuning without a root, the
    override's step, -1 when no other note sounds, else the lowest sounding note's step. */
int snapRootDegreeAt (const SnapRootContext& context, double beat);
} // namespace glimmerkey::theory
