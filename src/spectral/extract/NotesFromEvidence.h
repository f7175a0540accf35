#pragma once

#include "spectral/ExtractionResult.h"
#include "spectral/extract/PitchEvidence.h"

#include <atomic>
#include <vector>

namespace glimmerkey::extract
{
/** The request's options that shape notes. */
struct NoteOptions
{
    double onsetSensitivity = 0.5; ///< 0..1: higher lets weaker onsets start notes
    double minNoteMs = 40.0;
    double maxGapMs = 30.0;        ///< longest unvoiced stretch a note bridges
    double maxVibratoCents = 120.0;
};

/** One pitch per frame (MIDI with fractions, -1 unvoiced): a Viterbi path through the candidates,
    smoothed by a short median. All -1 for unusable evidence or when cancelled. */
std::vector<double> trackPitch (const PitchEvidence& evidence, const std::atomic<bool>* cancel);

/** Notes with bends from the evidence, in time order; beats from `tempo` and the selection's start
    beat. Empty for unusable evidence, and when cancelled. */
std::vector<ExtractedNote> buildNotesFromEvidence (const PitchEvidence& evidence, const NoteOptions& options, double tempo,
                                                   double startBeat, const std::atomic<bool>* cancel);

/** Whether evidence is timed finely enough to build notes from. */
bool isUsableEvidence (const PitchEvidence& evidence) noexcept;
} // namespace glimmerkey::extract
