#pragma once

#include "model/NoteData.h"

#include <set>
#include <vector>

namespace glimmerkey::engines
{
/** One strum: how far and in which order the notes of each chord are spread. */
struct StrumSettings
{
    double amountBeats = 0.125;
    int direction = 0; ///< 0 up (lowest first), 1 down (highest first), anything else random
    bool maintainEnds = true; ///< true: each note keeps its end; false: its length
    /** Spread over a chord's notes, values -1..0 (value + 1 is the fraction of the amount). */
    std::vector<model::PitchPoint> curve;
    int seed = 42;
};

/** The new start and length of one strummed note. */
struct StrumMove
{
    int id = -1;
    double start = 0.0, length = 0.0;
};

/** Groups the notes whose id is in `ids` into chords by start (the threshold follows the median
    gap, 0.18 beat for plain chords) and spreads each chord of two or more notes by the settings.
    Nothing below an amount of 0.001 beat or fewer than two notes. */
std::vector<StrumMove> strumMoves (const std::vector<model::NoteData>& notes, const std::set<int>& ids, const StrumSettings& settings);

/** Every note strummed (a session's or a repeat's selection, all of it): copies (ids kept) of the
    notes that move, their curves re-expressed for their new spans, written over `out`. */
void strumEveryNote (const std::vector<model::NoteData>& notes, const StrumSettings& settings, std::vector<model::NoteData>& out);
} // namespace glimmerkey::engines
