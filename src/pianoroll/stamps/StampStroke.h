#pragma once

#include "model/NoteData.h"
#include "pianoroll/gestures/RollReleaseRouter.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct StampState;

/** A Stamp-tool press that places a chord when it is released: where it started and on which
    root, and the chord length the tool remembers between strokes. Kept in the folder states. */
struct StampStrokeState
{
    bool active = false;
    double startBeat = 0.0;
    int rootNote = 60;
    /** Used for a stroke too short to say its own length. */
    double rememberedLength = 1.0;
    /** The note the stamp panel offers to re-chord, and the chord it was stamped with. */
    int rechordNoteId = -1;
    std::uint64_t rechordHash = 0;
    /** The re-chord offer Escape dismissed: not offered again for this note and chord. */
    int dismissedNoteId = -1;
    std::uint64_t dismissedHash = 0;
};

/** The chosen chord's semitones above the root with its inversion applied: each inversion lifts
    the lowest interval by an octave. Empty when the family has no such chord. */
std::vector<int> currentStampIntervals (const StampState& stamp);

/** What identifies the chosen chord (family, chord, inversion, intervals), so an offer made for
    one chord is not shown again for the same chord. */
std::uint64_t stampSettingsHash (const StampState& stamp);

/** The notes the current chord places on `rootNote` from `startBeat` for `lengthBeats`: one per
    interval, keys outside 0..127 left out, velocity 100. */
std::vector<model::NoteData> makeStampChordNotes (const StampState& stamp, int rootNote, double startBeat,
                                                  double lengthBeats);

/** The release of a Stamp stroke: the chord from the stroke's start to the release (snapped; a
    stroke under a quarter beat uses the remembered length), one undo step, the new notes selected. */
ReleaseOutcome releaseStampStroke (const RollContext& context, const RollPress& release);
} // namespace glimmerkey::pianoroll
