#pragma once

#include "model/NoteData.h"

#include <vector>

namespace glimmerkey::pianoroll
{
/** The settings of the LFO the user last finished editing, for the next one the roll makes.
    Process-wide, shared by every roll, never saved. Message thread. */
struct LfoDefaults
{
    bool remembered = false;
    double rate = 4.0; ///< cycles per beat
    std::vector<model::PitchPoint> shape;
    bool perpendicular = false;

    static LfoDefaults& instance();

    /** Keeps the rate (cycles over the span in beats, 0.05..64; only for a span and a cycle count
        above 0), the shape (at least 2 points) and the "perp" flag. */
    void remember (const model::PitchLfo& lfo, double beatsPerUnit);
};
} // namespace glimmerkey::pianoroll
