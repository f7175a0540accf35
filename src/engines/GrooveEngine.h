#pragma once

#include "model/NoteData.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::engines
{
/** A groove: a time warp of the beat axis that pushes the offbeat steps of a fine grid, optionally
    with a velocity accent. The roll draws and snaps its grid through it. */
struct GrooveSettings
{
    bool enabled = false;
    int stepsPerBeat = 4;            ///< grid steps per beat; below 2 counts as 1
    float swing = 0.0f;              ///< odd steps move by swing / 3 steps when there is no pattern
    float amount = 1.0f;             ///< master scale of offsets and accent
    float tighten = 0.0f;            ///< shaping of positions between steps, 0..1
    float accent = 0.0f;             ///< velocity push of odd steps, -1..+1
    float tail = 1.0f;               ///< how much of a start's move the note's end follows, -1..+1
    std::vector<float> stepOffsets;  ///< optional pattern of offsets in steps; replaces the swing rule
    double cycleBeats = 4.0;         ///< length of the pattern's cycle
    double auxBeats = 4.0;           ///< carried with the record only

    /** Enabled, with an amount above 0.0001 and a pattern, a swing or an accent. */
    bool isActive() const noexcept;
};

/** The offset of grid step k, in steps. */
double grooveStepOffset (std::int64_t step, const GrooveSettings& settings) noexcept;

/** Shapes a fraction of a step (0..1) by the tighten value; linear at 0.0001 or below. */
double grooveStepCurve (double fraction, double tighten) noexcept;

/** The grooved position of a straight beat. */
double applyGroove (double beat, const GrooveSettings& settings) noexcept;

/** The straight position of a grooved beat (offsets beyond two steps are not undone). */
double removeGroove (double beat, const GrooveSettings& settings) noexcept;

/** Grooves (or, with `remove`, straightens) the starts, lengths and velocities of notes in place. */
void applyGrooveToNotes (std::vector<model::NoteData>& notes, const GrooveSettings& settings, bool remove);
} // namespace glimmerkey::engines
