#pragma once

#include "model/NoteData.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::engines
{
/** Settings of one arpeggio. */
struct ArpSettings
{
    double rateBeats = 0.25;   ///< step length before the tuplet factor; 0 or less gives no output
    int tuplet = 0;            ///< 0 plain, 1 dotted (x1.5), 2 triplet (x2/3)
    double gate = 0.8;         ///< note length as a fraction of the step
    int pattern = 0;           ///< 0 Up, 1 Down, 2 U/D, 3 D/U, 4 Conv, 5 Rand
    int octaves = 1;           ///< 1..4
    int expression = 0;        ///< 0 Off, 1 Slice, 2 Hold, 3 Glide
    double glide = 0.35;       ///< glide time in the Glide mode, fraction of the step
    int velocityMode = 0;      ///< 0 Source, 1 Fixed, 2 Accent
    double swing = 0.0;        ///< fraction of the step, 0..0.66
    std::uint32_t seed = 42;   ///< seed of the Rand pattern
};

/** Most steps one arpeggio walks, so a huge selection at a tiny rate cannot freeze the editor. */
constexpr int maxArpeggioSteps = 100000;

/** Turns held notes into arpeggio notes (or one gliding note in the Glide mode). Pure: the same input
    always gives the same notes. */
std::vector<model::NoteData> arpeggiate (const std::vector<model::NoteData>& notes, const ArpSettings& settings);

/** The template of an emitted note: a copy of the source without curves, pitch LFOs, chop or group. */
model::NoteData arpNoteFrom (const model::NoteData& source);

/** Fills a step note's curves from the source: the part under the step (Slice) or the whole source
    contour replayed (Hold). */
void sampleStepExpression (const model::NoteData& source, double start, double length, bool hold,
                           model::NoteData& target);
} // namespace glimmerkey::engines
