#pragma once

#include "model/NoteData.h"

#include <vector>

namespace glimmerkey::engines
{
/** Pitch offsets of `voiceCount` voices spread evenly from -detune to +detune, lowest first; empty
    below two voices. */
std::vector<double> unisonVoiceOffsets (int voiceCount, double detuneSemitones);

/** The voices of a detuned unison: copies of the note whose pitch curves are shifted by the offsets,
    shaped over the note by a depth envelope (values 0..1), with their pitch LFOs following. With fewer
    than two voices or no detune, the note alone. */
std::vector<model::NoteData> buildUnisonVoices (const model::NoteData& note, int voiceCount, double detuneSemitones,
                                                const std::vector<model::PitchPoint>& depthEnvelope);
} // namespace glimmerkey::engines
